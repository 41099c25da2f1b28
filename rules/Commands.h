// The player's mouse commands: a left press commands the current unit, a right press shows the
// information box of the unit on the pressed square.
#pragma once

#include "BattleState.h"
#include "BattleView.h"

namespace vg {

// Board column of a horizontal client-area pixel, or row of a vertical one (v / 60). Presses in
// the client area are never negative and the client area is smaller than the 720 x 720 play area,
// so every press names a square of the play area.
constexpr std::int32_t squareFromPixel(std::int32_t v) {
    return v / Board::squarePixels;
}

// The id of a computer-side unit on one of the four squares next to `unitId` (right, left, below,
// above, the first found), or 0.
std::int32_t findAdjacentEnemy(const BattleState& state, std::int32_t unitId);

// Plays computer-side turns while a computer-side unit is current. Returns true when the battle
// was lost, in which case the end notice has been shown and the view closed.
bool runEnemyPhase(BattleState& state, BattleView& view);

// A left-button press at client-area pixel (px, py): the current unit waits, moves, gives health
// or attacks, then the computer plays and the board is redrawn. Precondition: the current unit is
// a living player-side unit and the view has not been closed.
void handleLeftClick(BattleState& state, BattleView& view, std::int32_t px, std::int32_t py);

// A right-button press: shows the information box of the unit on the square, then redraws.
// Changes nothing in the state.
void handleRightClick(BattleState& state, BattleView& view, std::int32_t px, std::int32_t py);

}  // namespace vg
