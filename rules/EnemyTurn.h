// The computer's play: one computer-side unit's whole turn.
#pragma once

#include "BattleState.h"
#include "BattleView.h"

namespace vg {

// The id of a player-side unit on one of the four squares next to `unitId` (right, left, below,
// above, the first found), or 0. Positions off the board hold no unit.
std::int32_t findAdjacentPlayer(const BattleState& state, std::int32_t unitId);

// Plays the turn of the current unit: attack a player-side neighbour at once, or walk toward the
// nearest player-side unit (columns first, then rows) and attack if one is next to it then; report
// and remove a killed unit; end the turn. Stores the next current unit and returns it.
// Precondition: currentUnit is a living computer-side unit at the queue's front and at least one
// player-side unit lives.
std::int32_t playEnemyTurn(BattleState& state, BattleView& view);

}  // namespace vg
