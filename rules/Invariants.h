// What must hold between any two commands while the battle runs. Used by tests and tools (the
// random-battle soak, the fuzzer) to catch a rule that leaves the board contradicting itself.
#pragma once

#include "BattleState.h"

#include <string>
#include <vector>

namespace vg {

// Checks `state` against the battle as set up (for the terrain and passable flags, which never
// change) and returns one line per violation; empty when everything holds:
// - each living unit's id is the occupant of its square, no other square has an occupant;
// - the turn queue holds each living unit's id exactly once and nothing else;
// - playersAlive and enemiesAlive equal the living counts on each side;
// - currentUnit is the queue's front; with `playerToAct`, a living player-side unit (as it is
//   whenever a left press arrives);
// - every living unit's anchors match its square;
// - terrain and passable equal the set-up's on every square of the board.
std::vector<std::string> findViolations(const BattleState& state, const BattleState& setUp,
                                        bool playerToAct);

}  // namespace vg
