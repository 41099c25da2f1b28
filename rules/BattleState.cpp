/*
 * Keeps board occupants, turn queue and side counts in step with the unit records when a unit
 * moves or falls.
 */
#include "BattleState.h"

namespace vg {

void TurnQueue::removeId(std::int32_t id) {
    const std::size_t count = queue.size();
    // The count is taken beforehand because the loop appends while it pops: removing 2 from 1, 2,
    // 3 takes three passes and leaves 1, 3.
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t head = queue.front();
        if (head != id) {
            queue.push_back(head);
        }
        queue.pop_front();
    }
}

void moveUnit(BattleState& state, Unit& unit, std::int32_t x, std::int32_t y) {
    // Cleared before x and y change, since they locate the old square; a move onto the same square
    // still ends occupied.
    state.board.cell(unit.x, unit.y).occupant = 0;
    unit.x = x;
    unit.y = y;
    unit.anchorX = anchorOf(x);
    unit.anchorY = anchorOf(y);
    state.board.cell(x, y).occupant = unit.id;
}

// Call once per death: a repeat would lower the side's count again.
void removeFallen(BattleState& state, const Unit& unit) {
    state.board.cell(unit.x, unit.y).occupant = 0;
    state.turnQueue.removeId(unit.id);
    if (unit.isPlayer != 0) {
        --state.playersAlive;
    } else {
        --state.enemiesAlive;
    }
}

}  // namespace vg
