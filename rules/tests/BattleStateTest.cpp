/*
 * Pins down what the rules take for granted about a fresh battle state: its default values, the
 * memory order of its fields and squares, and how the turn queue behaves when ids are removed or
 * rotated. The set-up writes only what differs from the defaults, so a changed default would alter
 * the built-in battle without any change to the roster. Each test builds its own state, board or
 * queue, so their order does not matter.
 */
#include "BattleState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace vg {
namespace {

using ::testing::ElementsAreArray;

// The unit record's 32-bit fields sit in the stated order, with the two unused fields between y
// and anchorX.
static_assert(offsetof(Unit, hp) == 4 && offsetof(Unit, reserved) == 8 &&
              offsetof(Unit, attack) == 12 && offsetof(Unit, movement) == 20 &&
              offsetof(Unit, y) == 28 && offsetof(Unit, anchorX) == 40 &&
              offsetof(Unit, charge) == 48);
// Flags take one byte and the terrain four, whatever type each is declared with.
static_assert(sizeof(Cell::inRange) == 1 && sizeof(Unit::isPlayer) == 1 &&
              sizeof(Cell::terrain) == 4);

TEST(BattleStateDefaults, FreshStateHoldsTheInitialValues) {
    BattleState state;
    EXPECT_EQ(state.currentUnit, 1);
    EXPECT_EQ(state.playersAlive, 5);
    EXPECT_EQ(state.enemiesAlive, 8);
    EXPECT_TRUE(state.turnQueue.empty());
    EXPECT_STREQ(state.messageBuffer.data(), "Sample Output");
    EXPECT_EQ(state.messageBuffer.size(), 300u);

    // Starts at slot 0, although the roster's ids begin at 1, so the slot no unit is set up in
    // must hold the defaults too.
    for (std::int32_t id = 0; id < UnitTable::slots; ++id) {
        const Unit& unit = state.unit(id);
        EXPECT_EQ(unit.id, 0);
        EXPECT_EQ(unit.hp, 100);
        EXPECT_EQ(unit.reserved, 0);
        EXPECT_EQ(unit.attack, 50);
        EXPECT_EQ(unit.defense, 20);
        EXPECT_EQ(unit.movement, 26);
        EXPECT_EQ(unit.x, -1);
        EXPECT_EQ(unit.y, -1);
        EXPECT_EQ(unit.unused0, 0);
        EXPECT_EQ(unit.unused1, 0);
        EXPECT_EQ(unit.anchorX, 0);
        EXPECT_EQ(unit.anchorY, 0);
        EXPECT_EQ(unit.charge, 0);
        EXPECT_STREQ(unit.name, "Default");
        EXPECT_EQ(unit.isPlayer, 1);
        // The flags are unsigned, so their sum is 0 only when each of them is 0.
        EXPECT_EQ(
            unit.statSap + unit.counterAttack + unit.pushBack + unit.regen + unit.canGiveHealth, 0);
    }
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            // The ASSERT checks below end the test at the first wrong square; with EXPECT a bad
            // default could report a failure for each of the 625 squares.
            const Cell& cell = state.board.cell(x, y);
            ASSERT_EQ(cell.occupant, 0);
            ASSERT_EQ(cell.inRange, 0);
            ASSERT_EQ(cell.passable, 1);
            ASSERT_EQ(cell.terrain, Terrain::Grass);
        }
    }
    for (const TargetEntry& entry : state.targets.entries) {
        // Or-ing the three fields gives 0 only when all of them are 0, negative values included.
        EXPECT_EQ(entry.x | entry.y | entry.id, 0);
    }
}

// A square's place is x * 25 + y, so (24, 24) is 24 * 25 + 24 = 624, the last of 625. Clearing the
// range marks steps down a column by pointer and depends on this order.
TEST(Board, StoresSquaresColumnAfterColumn) {
    Board board;
    EXPECT_EQ(&board.cell(0, 1) - &board.cell(0, 0), 1);
    EXPECT_EQ(&board.cell(1, 0) - &board.cell(0, 0), 25);
    EXPECT_EQ(&board.cell(24, 24) - &board.cell(0, 0), 624);
}

// Units stand in the two corners next to the probed positions, so a lookup that clamped its
// coordinates would answer 3 or 4 instead of 0.
TEST(Board, PositionsOffTheStorageHoldNoUnit) {
    Board board;
    board.cell(0, 0).occupant = 3;
    board.cell(24, 24).occupant = 4;
    EXPECT_EQ(board.occupantAt(0, 0), 3);
    EXPECT_EQ(board.occupantAt(24, 24), 4);
    EXPECT_EQ(board.occupantAt(-1, 0), 0);
    EXPECT_EQ(board.occupantAt(0, -1), 0);
    EXPECT_EQ(board.occupantAt(25, 24), 0);
    EXPECT_EQ(board.occupantAt(24, 25), 0);
}

// Both ends are included, and a start above the end gives an empty list.
std::vector<std::int32_t> range(std::int32_t from, std::int32_t to) {
    std::vector<std::int32_t> ids;
    for (std::int32_t id = from; id <= to; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// The first list is taken by value, so extending it leaves the caller's own list alone.
std::vector<std::int32_t> concat(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct RemoveCase {
    const char* name;
    std::vector<std::int32_t> before;
    std::int32_t removed;
    std::vector<std::int32_t> after;
};

class TurnQueueRemove : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(TurnQueueRemove, KeepsTheOthersInOrderWithTheSameFront) {
    const RemoveCase& c = GetParam();
    TurnQueue queue;
    for (std::int32_t id : c.before) {
        queue.append(id);
    }
    // When the front id itself is removed, the next one moves up: 1..13 without 1 starts at 2.
    queue.removeId(c.removed);
    EXPECT_THAT(queue.ids(), ElementsAreArray(c.after));
}

// The rotated case removes an id lying behind the wrap from 13 to 1, where position and id no
// longer agree. The onlyOne case leaves an empty queue. Each case's name becomes part of its
// test's name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TurnQueueRemove,
    ::testing::Values(RemoveCase{"middle", range(1, 13), 7, concat(range(1, 6), range(8, 13))},
                      RemoveCase{"back", range(1, 13), 13, range(1, 12)},
                      RemoveCase{"front", range(1, 13), 1, range(2, 13)},
                      RemoveCase{"rotated", concat(range(5, 13), range(1, 4)), 2,
                                 concat(concat(range(5, 13), {1}), range(3, 4))},
                      RemoveCase{"onlyOne", {9}, 9, {}}, RemoveCase{"pair", {4, 6}, 6, {4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows the same steps as endTurn, append and then pop, for the shortest queue that endTurn
// accepts.
TEST(TurnQueue, RotatingASingleIdKeepsItAtTheFront) {
    TurnQueue queue;
    queue.append(5);
    queue.append(queue.front());
    queue.popFront();
    EXPECT_EQ(queue.front(), 5);
    EXPECT_EQ(queue.size(), 1u);
}

}  // namespace
}  // namespace vg
