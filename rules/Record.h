// The battle record: the commands that reached the rules, in order, from the set-up on. The rules
// are deterministic and integer-only, so the same commands give the same battle on every machine;
// a record is resumed, taken back, replayed or shared by playing its commands again through the
// entry points the window uses.
//
// Its text is one line of URL-safe characters, five parts separated by '~':
//   FORMAT~VERSION~COUNT~COMMANDS~CHECK   e.g. 1~1.0.0~2~Dw~4b1abe02f1263cf2 (Brannoc's first
//                                         move up, then File > Exit answered Yes)
//   FORMAT    recordFormat, decimal
//   VERSION   the game's version (gameVersion()), as the record's battle depends on its rules
//   COUNT     the number of commands, decimal
//   COMMANDS  the commands as a bit string, six bits a character in the base64url alphabet
//             (A-Z a-z 0-9 - _), the first bit the most significant, zero bits after the last
//   CHECK     stateCheck of the state after the last command, 16 lower-case hexadecimal digits
//
// Each command is coded against the state it is played on, which the reader knows because it
// replays as it reads. With p the number of squares of the play area where a left press is no
// refusal (leftPressOn) and u the number of its occupied squares, squares numbered column by
// column as the state dump lists them, and [n] an index below n in the fewest bits that hold n
// values (none for n = 1):
//   0    [p]          left press on the i-th square that is no refusal
//   10   [144 - p]    left press on the i-th other square
//   110  [u]          right press on the i-th occupied square
//   1110 [144 - u]    right press on the i-th empty square
//   1111              File > Exit, the question answered Yes
// No unit has more than 29 such squares, so a left press that plays costs at most six bits, one
// character; a refused one nine or ten, a right press on a unit at most seven, on an empty square
// twelve, Exit four.
#pragma once

#include "BattleState.h"
#include "BattleView.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

enum class CommandKind : std::uint8_t {
    Left,   // a left press on square (x, y)
    Right,  // a right press on square (x, y)
    Exit,   // File > Exit, its question answered Yes: the end of the battle
};

// One command that reached the rules. A press names its square, not its pixel: the rules act on
// the square alone, so a record is the same at every zoom and in the window.
struct Command {
    CommandKind kind = CommandKind::Left;
    std::int32_t x = 0;  // column of the pressed square, 0..11; 0 for Exit
    std::int32_t y = 0;  // row

    friend bool operator==(const Command&, const Command&) = default;
};

inline constexpr int recordFormat = 1;

// The game version the rules were built as (the project's version), which a record carries.
std::string_view gameVersion();

// Plays one command through the window's entry points: handleLeftClick or handleRightClick at the
// centre of the square, or for Exit the question (view.showNotice(exitQuestion), its answer taken
// as the Yes the record holds) and view.close(). Precondition: the battle has not ended and a
// press names a square of the play area.
void playCommand(BattleState& state, BattleView& view, const Command& command);

// Whether `command`, played on `state`, changes the battle: Exit and every left press the rules do
// not refuse. Right presses and refused left presses leave the battle as it was (they only tell
// the player something). Same precondition as playCommand.
bool changesBattle(const BattleState& state, const Command& command);

// Makes `state` the battle as it begins and plays `commands` on it with `view`, stopping at the
// end of the battle: no call reaches the view after its close. Returns true when the battle has
// ended. Precondition: every press names a square of the play area.
bool replayCommands(BattleState& state, BattleView& view, std::span<const Command> commands);

// The index of the last command that changed the battle (changesBattle), or nothing when none
// did. Taking it back is replaying the commands before it. Same precondition as replayCommands.
std::optional<std::size_t> lastChange(std::span<const Command> commands);

// A view that shows and draws nothing and answers Yes: for a replay that wants only the state (a
// resumed battle's, the sim's --replay) and for reading records.
class SilentView final : public BattleView {
public:
    bool showNotice(const Notice&) override { return true; }
    void redraw() override {}
    void close() override {}
};

// FNV-1a, 64 bits. A check against accidents and other rules, no protection against anyone.
std::uint64_t fnv1a64(std::string_view bytes);

// fnv1a64 of the state dump (stateDump).
std::uint64_t stateCheck(const BattleState& state);

// The record's text for `commands` from the set-up. Precondition: as for replayCommands, and no
// command after the end of the battle (commands after it are not written).
std::string recordText(std::span<const Command> commands);

// What readRecord found.
struct RecordReading {
    std::vector<Command> commands;  // empty unless the record is good
    std::string error;              // one sentence saying what is wrong; empty when it is good
    bool ended = false;             // the battle has ended after the commands

    bool ok() const { return error.empty(); }
};

// Reads a record's text, replaying it to decode it and to compare its check. Trusts nothing in
// the text: whatever is wrong (characters, parts, format, game version, number of commands, a
// command that is cut off, names a square off the board or comes after the end of the battle,
// more after the last command, the check) gives one sentence and no commands. Each battle has one
// text: a record that reads is the very text recordText writes for its commands.
RecordReading readRecord(std::string_view text);

// The same, playing the commands on `state` with `view` as they are read: a battle resumed from
// its record is read and replayed in one go. Once the text's parts are found good, `state` is
// made the battle as it begins; where the record reads, it is then the battle after its commands.
// Where it does not, `state` and what `view` was told hold part of a battle, of no use.
RecordReading readRecord(std::string_view text, BattleState& state, BattleView& view);

}  // namespace vg
