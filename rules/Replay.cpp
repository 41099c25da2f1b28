/*
 * Plays battles again from their set-up, one command at a time. Both span-driven functions hand
 * playFromSetUp a lambda that gives the next element, or nullopt once the span is used up, so its
 * loop alone decides when play stops. lastChange works on a state of its own with a silent view,
 * so it needs no battle from its caller.
 */
#include "Replay.h"

#include "Commands.h"
#include "Scenario.h"

namespace vg {

void playCommand(BattleState& state, BattleView& view, const Command& command) {
    switch (command.kind) {
    case CommandKind::Left:
        handleLeftClick(state, view, squareCentre(command.x), squareCentre(command.y));
        break;
    case CommandKind::Right:
        handleRightClick(state, view, squareCentre(command.x), squareCentre(command.y));
        break;
    case CommandKind::Exit:
        view.showNotice(exitQuestion);
        view.close();
        break;
    }
}

bool changesBattle(const BattleState& state, const Command& command) {
    switch (command.kind) {
    case CommandKind::Left:
        return !isRefusal(leftPressOn(state, command.x, command.y));
    case CommandKind::Right:
        return false;
    case CommandKind::Exit:
        return true;
    }
    return false;
}

void beginBattle(BattleState& state) {
    // Needed before the set-up, which appends to the turn queue: a used state would keep its old
    // ids in front of the new ones.
    state = BattleState{};
    setUpScenario(state);
}

bool replayCommands(BattleState& state, BattleView& view, std::span<const Command> commands) {
    std::size_t next = 0;
    return playFromSetUp(state, view, [&](const BattleState&) -> std::optional<Command> {
        if (next == commands.size()) {
            return std::nullopt;
        }
        return commands[next++];
    });
}

std::optional<std::size_t> lastChange(std::span<const Command> commands) {
    BattleState state;
    SilentView silent;
    std::optional<std::size_t> last;
    std::size_t next = 0;
    playFromSetUp(state, silent, [&](const BattleState& now) -> std::optional<Command> {
        if (next == commands.size()) {
            return std::nullopt;
        }
        // Asked before the command is played, as a refusal depends on the state the press meets.
        if (changesBattle(now, commands[next])) {
            last = next;
        }
        return commands[next++];
    });
    return last;
}

}  // namespace vg
