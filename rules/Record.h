// The battle record: the commands that reached the rules, in order, from the set-up on, as one
// line of URL-safe characters that plays the same battle again wherever it is read (Replay.h).
//
// Its text has five parts separated by '~' (RecordText.h):
//   FORMAT~VERSION~COUNT~COMMANDS~CHECK   e.g. 1~1.0.0~2~Dw~4b1abe02f1263cf2 (Brannoc's first
//                                         move up, then File > Exit answered Yes)
//   FORMAT    recordFormat, decimal
//   VERSION   the game's version (gameVersion()), as the record's battle depends on its rules
//   COUNT     the number of commands, decimal
//   COMMANDS  the commands in their bit code (CommandCode.h)
//   CHECK     stateCheck of the state after the last command, 16 lower-case hexadecimal digits
#pragma once

#include "BattleState.h"
#include "BattleView.h"
#include "Replay.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

inline constexpr int recordFormat = 1;

// The game version the rules were built as (the project's version), which a record carries.
std::string_view gameVersion();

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
