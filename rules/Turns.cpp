/*
 * Passes the turn by rotating the queue and marking a diamond of squares around the new front
 * unit. Old marks go first, since clearing afterwards would wipe the new ones from empty squares.
 */
#include "Turns.h"

namespace vg {

namespace {

void markIfOnBoard(Board& board, std::int32_t x, std::int32_t y) {
    if (Board::contains(x, y)) {
        board.cell(x, y).inRange = 1;
    }
}

}  // namespace

void clearRangeMarks(BattleState& state) {
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        // One lookup per column is enough because the squares of a column lie next to each other
        // in memory.
        Cell* column = &state.board.cell(x, 0);
        // Nearly every square is unmarked: looking before writing keeps the sweep to reads.
#pragma GCC unroll 12
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            Cell& cell = column[y];
            if (cell.inRange != 0 && cell.occupant == 0) [[unlikely]] {
                cell.inRange = 0;
            }
        }
    }
}

std::int32_t endTurn(BattleState& state) {
    clearRangeMarks(state);

    TurnQueue& queue = state.turnQueue;
    // Appending before popping turns 1,2,3 into 1,2,3,1 and then 2,3,1, and a lone id stays in the
    // queue.
    queue.append(queue.front());
    queue.popFront();

    const std::int32_t id = queue.front();
    const Unit& unit = state.unit(id);
    const std::int32_t x = unit.x;
    const std::int32_t y = unit.y;
    const std::int32_t reach = reachOf(unit.movement);
    Board& board = state.board;

    // The four straight arms of the diamond...
    for (std::int32_t k = 1; k <= reach; ++k) {
        markIfOnBoard(board, x + k, y);
        markIfOnBoard(board, x - k, y);
        markIfOnBoard(board, x, y + k);
        markIfOnBoard(board, x, y - k);
    }
    // ...then the four quarters between them.
    for (std::int32_t i = 1; i <= reach - 1; ++i) {
        // The two offsets never add up to more than reach: movement 26 gives reach 2, so one
        // square per quarter joins the eight on the arms.
        for (std::int32_t k = 1; k <= reach - i; ++k) {
            markIfOnBoard(board, x + k, y + i);
            markIfOnBoard(board, x - k, y + i);
            markIfOnBoard(board, x + k, y - i);
            markIfOnBoard(board, x - k, y - i);
        }
    }
    return id;
}

}  // namespace vg
