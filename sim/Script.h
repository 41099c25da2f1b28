// vellumgard-sim: plays a battle from a script of mouse presses and prints what the player would
// be told. A tool for tests, replays and bug reports; the game itself reads nothing.
#pragma once

#include "BattleState.h"
#include "Record.h"

#include <functional>
#include <iosfwd>
#include <vector>

namespace vg::sim {

// Exit statuses of the tool.
constexpr int exitOk = 0;
constexpr int exitWriteFailed = 1;
constexpr int exitBadScript = 2;

// Sets up the built-in battle and plays the script on `in` (its format: ScriptReader.h). Events
// go to `out` as TAB-separated lines; a bad line stops the run with
// "vellumgard-sim: line N: REASON" on `err` and exitBadScript.
// The run ends with exitOk at the end of input or right after the battle closes the view.
// `afterCommand`, when given, sees the state after every press, exit and `state` command, and
// whether the battle has closed the view. `beforePlay`, when given, sees every press and exit as
// the record holds it, just before it is played.
using CommandObserver = std::function<void(const BattleState& state, bool closed)>;
using PlayObserver = std::function<void(const Command& command)>;

int runScript(std::istream& in, std::ostream& out, std::ostream& err,
              const CommandObserver& afterCommand = {}, const PlayObserver& beforePlay = {});

// The presses and exits the script on `in` plays, as the record holds them; what it prints is
// dropped.
std::vector<Command> scriptCommands(std::istream& in);

}  // namespace vg::sim
