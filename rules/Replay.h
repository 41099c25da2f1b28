// The commands that reached the rules and how they are played again: the rules are deterministic
// and integer-only, so the same commands from the set-up give the same battle on every machine.
// A battle is resumed, taken back, replayed or its record read or written by playing its commands
// again through the entry points the window uses.
#pragma once

#include "BattleState.h"
#include "BattleView.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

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

// Plays one command through the window's entry points: handleLeftClick or handleRightClick at the
// centre of the square, or for Exit the question (view.showNotice(exitQuestion), its answer taken
// as the Yes the record holds) and view.close(). Precondition: the battle has not ended and a
// press names a square of the play area.
void playCommand(BattleState& state, BattleView& view, const Command& command);

// Whether `command`, played on `state`, changes the battle: Exit and every left press the rules do
// not refuse. Right presses and refused left presses leave the battle as it was (they only tell
// the player something). Same precondition as playCommand.
bool changesBattle(const BattleState& state, const Command& command);

// A view that shows and draws nothing and answers Yes: for a replay that wants only the state (a
// resumed battle's, the sim's --replay) and for reading and writing records.
class SilentView final : public BattleView {
public:
    bool showNotice(const Notice&) override { return true; }
    void redraw() override {}
    void close() override {}
};

// Forwards to the caller's view and notes the close, after which nothing may be played. A replay
// is not paced: the computer's turns are not announced to the view (beforeEnemyTurn).
class EndWatch final : public BattleView {
public:
    explicit EndWatch(BattleView& inner) : inner(inner) {}

    bool showNotice(const Notice& notice) override { return inner.showNotice(notice); }
    void redraw() override { inner.redraw(); }
    void close() override {
        ended = true;
        inner.close();
    }

    bool ended = false;

private:
    BattleView& inner;
};

// Makes `state` the battle as it begins, with the scenario set up.
void beginBattle(BattleState& state);

// Makes `state` the battle as it begins and plays on it with `view` each command `next` gives,
// asking for one at a time with the state it is to be played on, until `next` gives none or the
// battle ends: no call reaches the view after its close, and `next` is not asked again then.
// Returns true when the battle has ended. Every replay, every record read or written, goes
// through here. Precondition: every press `next` gives names a square of the play area.
template <class Next> bool playFromSetUp(BattleState& state, BattleView& view, Next&& next) {
    beginBattle(state);
    EndWatch watch(view);
    while (!watch.ended) {
        const std::optional<Command> command = next(std::as_const(state));
        if (!command) {
            break;
        }
        playCommand(state, watch, *command);
    }
    return watch.ended;
}

// Makes `state` the battle as it begins and plays `commands` on it with `view`, stopping at the
// end of the battle. Returns true when the battle has ended. Precondition: every press names a
// square of the play area.
bool replayCommands(BattleState& state, BattleView& view, std::span<const Command> commands);

// The index of the last command that changed the battle (changesBattle), or nothing when none
// did. Taking it back is replaying the commands before it. Same precondition as replayCommands.
std::optional<std::size_t> lastChange(std::span<const Command> commands);

}  // namespace vg
