#include "Turns.h"

#include "Fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>

namespace vg {
namespace {

using Square = std::pair<std::int32_t, std::int32_t>;
using test::Fixture;
using ::testing::ElementsAre;

std::set<Square> markedSquares(const BattleState& state) {
    std::set<Square> marked;
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            if (state.board.cell(x, y).inRange != 0) {
                marked.insert({x, y});
            }
        }
    }
    return marked;
}

// Every square at distance 1..reach from (x, y) that lies on the 25 x 25 board.
std::set<Square> diamond(std::int32_t x, std::int32_t y, std::int32_t reach) {
    std::set<Square> squares;
    for (std::int32_t dx = -reach; dx <= reach; ++dx) {
        for (std::int32_t dy = -reach; dy <= reach; ++dy) {
            const std::int32_t distance = std::abs(dx) + std::abs(dy);
            if (distance >= 1 && distance <= reach && Board::contains(x + dx, y + dy)) {
                squares.insert({x + dx, y + dy});
            }
        }
    }
    return squares;
}

// endTurn hands the turn from unit 1 to unit 2, which stands at (x, y) with the given movement.
struct RangeCase {
    const char* name;
    std::int32_t x, y, movement;
    std::size_t count;  // how many squares get marked
};

class EndTurnRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(EndTurnRange, MarksTheDiamondOfTheNextUnitOnTheBoard) {
    const RangeCase& c = GetParam();
    Fixture f;
    f.place(1, 20, 20, true);
    f.place(2, c.x, c.y, true, {.movement = c.movement});
    f.queue({1, 2});

    EXPECT_EQ(endTurn(f.state), 2);
    const std::set<Square> marked = markedSquares(f.state);
    EXPECT_EQ(marked, diamond(c.x, c.y, reachOf(c.movement)));
    EXPECT_EQ(marked.size(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndTurnRange,
    ::testing::Values(RangeCase{"reach1", 5, 5, 10, 4}, RangeCase{"reach1Upper", 5, 5, 19, 4},
                      RangeCase{"reach2", 5, 5, 26, 12}, RangeCase{"reach3", 5, 5, 30, 24},
                      RangeCase{"reach3Upper", 5, 5, 39, 24},
                      // Left of column 0 is skipped: 8 squares remain.
                      RangeCase{"corner0x10", 0, 10, 26, 8},
                      // Only the 15 squares of rows 0..3; nothing replaces those above row 0.
                      RangeCase{"topRow", 5, 0, 30, 15},
                      // Marks beyond the play area are fine; beyond the storage they are skipped.
                      RangeCase{"pastPlayArea", 11, 11, 30, 24},
                      RangeCase{"storageEdge", 24, 24, 30, 9}, RangeCase{"noReach", 5, 5, 9, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndTurn, UnitOneAtItsStartGetsTheEightSquaresLeftOfNothing) {
    Fixture f;
    f.place(7, 9, 9, false);
    f.place(1, 0, 10, true);
    f.queue({7, 1});
    endTurn(f.state);
    EXPECT_EQ(
        markedSquares(f.state),
        (std::set<Square>{{0, 8}, {0, 9}, {0, 11}, {0, 12}, {1, 9}, {1, 10}, {1, 11}, {2, 10}}));
}

TEST(EndTurn, MarksWhateverLiesInReach) {
    Fixture f;
    f.place(1, 0, 0, true);
    f.place(2, 5, 5, true, {.movement = 26});
    f.place(3, 5, 6, true);  // an occupied square next to it
    f.terrain(6, 5, Terrain::Mountain);
    f.terrain(4, 5, Terrain::Water);
    f.terrain(5, 4, Terrain::Mountain);  // the ridge in front of (5, 3)
    f.queue({1, 2, 3});
    endTurn(f.state);
    EXPECT_EQ(f.cell(6, 5).inRange, 1);
    EXPECT_EQ(f.cell(4, 5).inRange, 1);
    EXPECT_EQ(f.cell(5, 6).inRange, 1);
    EXPECT_EQ(f.cell(5, 3).inRange, 1);
    EXPECT_EQ(f.cell(5, 5).inRange, 0);  // never the unit's own square
}

TEST(EndTurn, RotatesTheQueueByOne) {
    Fixture f;
    for (std::int32_t id = 1; id <= 13; ++id) {
        f.place(id, id - 1, 11, id <= 5);
    }
    f.queue({3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2});
    EXPECT_EQ(endTurn(f.state), 4);
    EXPECT_THAT(f.state.turnQueue.ids(), ElementsAre(4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3));
    // Unit 4 at (3, 11), reach 2; squares holding units are marked too.
    EXPECT_EQ(markedSquares(f.state), diamond(3, 11, 2));
}

TEST(EndTurn, WithOneUnitLeftItStaysCurrentAndIsMarkedAgain) {
    Fixture f;
    f.place(4, 6, 6, true, {.movement = 10});
    f.queue({4});
    f.cell(9, 9).inRange = 1;  // stale mark from an earlier turn
    EXPECT_EQ(endTurn(f.state), 4);
    EXPECT_THAT(f.state.turnQueue.ids(), ElementsAre(4));
    EXPECT_EQ(markedSquares(f.state), diamond(6, 6, 1));
}

TEST(EndTurn, ReplacesThePreviousRange) {
    Fixture f;
    f.place(1, 2, 2, true);
    f.place(2, 8, 8, true);
    f.queue({1, 2});
    endTurn(f.state);  // marks around unit 2
    endTurn(f.state);  // marks around unit 1, unit 2's range gone
    EXPECT_EQ(markedSquares(f.state), diamond(2, 2, 2));
}

TEST(ClearRangeMarks, ClearsEmptyPlayAreaSquaresOnly) {
    Fixture f;
    f.place(1, 3, 3, true);
    f.cell(3, 3).inRange = 1;    // occupied: keeps its mark
    f.cell(0, 0).inRange = 1;    // empty: cleared
    f.cell(11, 11).inRange = 1;  // empty, last play-area square: cleared
    f.cell(12, 0).inRange = 1;   // outside the play area: never touched
    f.cell(0, 12).inRange = 1;
    clearRangeMarks(f.state);
    EXPECT_EQ(markedSquares(f.state), (std::set<Square>{{3, 3}, {12, 0}, {0, 12}}));
}

TEST(ClearRangeMarks, AMarkUnderAUnitGoesOnceTheUnitHasLeft) {
    Fixture f;
    f.place(1, 3, 3, true);
    f.place(2, 9, 9, true);
    f.cell(3, 3).inRange = 1;
    f.queue({1, 2});
    endTurn(f.state);
    EXPECT_EQ(f.cell(3, 3).inRange, 1);  // survived while occupied
    f.cell(3, 3).occupant = 0;           // unit 1 walks away
    f.cell(3, 4).occupant = 1;
    clearRangeMarks(f.state);
    EXPECT_EQ(f.cell(3, 3).inRange, 0);
}

}  // namespace
}  // namespace vg
