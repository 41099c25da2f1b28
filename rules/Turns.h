// Passing the turn and marking where the next unit may move.
#pragma once

#include "BattleState.h"

namespace vg {

// Reach of a move in whole squares: movement / 10, truncated toward zero.
constexpr std::int32_t reachOf(std::int32_t movement) {
    return movement / 10;
}

// Clears inRange on every empty square of the play area. Occupied squares keep their mark, and
// squares outside the play area are not touched.
void clearRangeMarks(BattleState& state);

// Ends the current unit's turn: clears the marks, rotates the queue by one and marks the movement
// range of the new front unit (every square at distance 1..reach, whatever lies on or between
// them; squares off the 25 x 25 board skipped). Returns the new front id; the caller stores it
// into currentUnit. Precondition: the queue is not empty.
std::int32_t endTurn(BattleState& state);

}  // namespace vg
