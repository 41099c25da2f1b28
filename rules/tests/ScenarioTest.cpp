/*
 * Pins down the battle that setUpScenario writes, comparing it with tables spelled out here by
 * hand. The fixture runs the set-up before each test, and the tests then read the state without
 * changing it. The roster table serves twice, for the units' own fields and for the occupants of
 * the squares, so the two views of a unit's position are held to the same source. Board checks
 * cover the whole storage, not just the play area, so a stray value outside it fails too.
 */
#include "Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace vg {
namespace {

using Square = std::pair<std::int32_t, std::int32_t>;
using ::testing::ElementsAre;

// GoogleTest constructs the fixture anew for each test, so each starts from its own set-up.
class ScenarioTest : public ::testing::Test {
protected:
    ScenarioTest() { setUpScenario(state); }
    BattleState state;
};

// One expected unit, with its fields in the order the table lists them.
struct RosterRow {
    std::int32_t id;
    // As a std::string this makes the comparison with the unit's name go by content, not by
    // pointer.
    std::string name;
    std::uint8_t isPlayer;
    // The anchors are 60 times the square plus 40: Ulmi on (1, 10) has 60 + 40 = 100 and 600 + 40
    // = 640.
    std::int32_t hp, attack, defense, movement, x, y, anchorX, anchorY;
    std::uint8_t statSap, counterAttack, pushBack, regen, canGiveHealth;
};

// The roster as the battle starts, written out in full (defaults included).
const RosterRow expectedRoster[] = {
    {1, "Brannoc", 1, 120, 60, 25, 26, 0, 10, 40, 640, 0, 0, 1, 0, 0},
    {2, "Ulmi", 1, 130, 70, 35, 10, 1, 10, 100, 640, 0, 0, 0, 0, 0},
    {3, "Vashel", 1, 100, 50, 20, 26, 2, 10, 160, 640, 0, 1, 0, 0, 0},
    {4, "Ennet", 1, 100, 40, 25, 26, 3, 10, 220, 640, 0, 0, 0, 1, 1},
    {5, "Poldrum", 1, 80, 40, 15, 30, 4, 10, 280, 640, 1, 0, 0, 0, 0},
    {6, "Bad Guy Leader", 0, 180, 70, 30, 20, 6, 0, 400, 40, 0, 0, 0, 0, 0},
    {7, "Evil Guy #2", 0, 100, 50, 20, 26, 8, 0, 520, 40, 0, 0, 0, 0, 0},
    {8, "Evil Guy #3", 0, 100, 50, 20, 26, 9, 0, 580, 40, 0, 0, 0, 0, 0},
    {9, "Evil Guy #4", 0, 100, 50, 20, 26, 10, 0, 640, 40, 0, 0, 0, 0, 0},
    {10, "Evil Guy #5", 0, 100, 50, 20, 26, 8, 1, 520, 100, 0, 0, 0, 0, 0},
    {11, "Evil Guy #6", 0, 100, 50, 20, 26, 9, 1, 580, 100, 0, 0, 0, 0, 0},
    {12, "Evil Guy #7", 0, 100, 50, 20, 26, 7, 0, 460, 40, 0, 0, 0, 0, 0},
    {13, "Evil Guy #8", 0, 100, 50, 20, 26, 8, 2, 520, 160, 0, 0, 0, 0, 0},
};

TEST_F(ScenarioTest, WritesTheRoster) {
    for (const RosterRow& row : expectedRoster) {
        // Adds the unit's id to each failure in this pass, since the expectations below are the
        // same for all rows.
        SCOPED_TRACE("unit " + std::to_string(row.id));
        const Unit& unit = state.unit(row.id);
        EXPECT_EQ(unit.id, row.id);
        EXPECT_EQ(unit.name, row.name);
        EXPECT_EQ(unit.isPlayer, row.isPlayer);
        EXPECT_EQ(unit.hp, row.hp);
        EXPECT_EQ(unit.attack, row.attack);
        EXPECT_EQ(unit.defense, row.defense);
        EXPECT_EQ(unit.movement, row.movement);
        EXPECT_EQ(unit.x, row.x);
        EXPECT_EQ(unit.y, row.y);
        EXPECT_EQ(unit.anchorX, row.anchorX);
        EXPECT_EQ(unit.anchorY, row.anchorY);
        EXPECT_EQ(unit.statSap, row.statSap);
        EXPECT_EQ(unit.counterAttack, row.counterAttack);
        EXPECT_EQ(unit.pushBack, row.pushBack);
        EXPECT_EQ(unit.regen, row.regen);
        EXPECT_EQ(unit.canGiveHealth, row.canGiveHealth);
        EXPECT_EQ(unit.charge, 0);
        EXPECT_EQ(unit.reserved, 0);
        // The OR is 0 only if both fields are 0.
        EXPECT_EQ(unit.unused0 | unit.unused1, 0);
    }
    // Slot 0 belongs to no unit, as occupant 0 means an empty square; its x of -1 keeps it off the
    // board.
    const Unit& slot0 = state.unit(0);
    EXPECT_EQ(slot0.id, 0);
    EXPECT_STREQ(slot0.name, "Default");
    EXPECT_EQ(slot0.x, -1);
}

// Turns the roster into a map from square to id, then walks all the squares, so both a missing
// unit and an extra occupant are caught.
TEST_F(ScenarioTest, EveryUnitStandsOnItsSquareAndNothingElseIsOccupied) {
    std::map<Square, std::int32_t> expected;
    for (const RosterRow& row : expectedRoster) {
        expected[{row.x, row.y}] = row.id;
    }
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            // Squares that are not in the map must hold 0.
            const auto it = expected.find({x, y});
            EXPECT_EQ(state.board.cell(x, y).occupant, it == expected.end() ? 0 : it->second)
                << "at (" << x << ", " << y << ")";
        }
    }
}

// The terrain lists, written independently of the map the set-up uses.
const std::map<Terrain, std::set<Square>> expectedTerrain = {
    {Terrain::Mountain,
     {{0, 0},  {1, 0}, {2, 0}, {3, 0},  {4, 0},  {0, 1},  {1, 1},  {2, 1}, {3, 1},
      {0, 2},  {1, 2}, {0, 3}, {1, 3},  {0, 4},  {1, 4},  {3, 4},  {4, 4}, {5, 4},
      {7, 4},  {8, 4}, {9, 4}, {10, 4}, {0, 6},  {9, 6},  {10, 6}, {0, 7}, {9, 7},
      {10, 7}, {0, 8}, {9, 9}, {10, 9}, {8, 10}, {9, 10}, {10, 10}}},
    {Terrain::Tree, {{4, 3}, {5, 3}, {3, 7}, {4, 7}, {5, 8}, {6, 8}, {8, 8}}},
    {Terrain::Path,
     {{3, 2},
      {4, 2},
      {5, 2},
      {6, 2},
      {7, 2},
      {8, 2},
      {9, 2},
      {10, 2},
      {5, 7},
      {6, 7},
      {7, 7},
      {8, 7}}},
    {Terrain::Water, {{0, 5}, {1, 5}, {3, 5}, {4, 5}, {5, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}},
    {Terrain::Bridge, {{2, 5}, {6, 5}}},
};

TEST_F(ScenarioTest, TerrainAndPassableFlagsMatchTheMapSquareBySquare) {
    // A set drops duplicates silently, so the size shows a mountain square written twice or left
    // out of the list.
    ASSERT_EQ(expectedTerrain.at(Terrain::Mountain).size(), 34u);
    int grass = 0;
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            // Squares in none of the lists must be grass, including those beyond the play area.
            Terrain want = Terrain::Grass;
            for (const auto& [terrain, squares] : expectedTerrain) {
                if (squares.count({x, y}) != 0) {
                    want = terrain;
                }
            }
            const Cell& cell = state.board.cell(x, y);
            EXPECT_EQ(cell.terrain, want) << "at (" << x << ", " << y << ")";
            // Mountain and water block; trees, paths, bridges and grass must be passable.
            const bool blocked = want == Terrain::Mountain || want == Terrain::Water;
            EXPECT_EQ(cell.passable, blocked ? 0 : 1) << "at (" << x << ", " << y << ")";
            // Counts grass in the play area only, as the storage around it is grass too.
            if (want == Terrain::Grass && x < Board::playSize && y < Board::playSize) {
                ++grass;
            }
        }
    }
    // The play area has 12 x 12 = 144 squares; taking off 34 mountains, 7 trees, 12 paths, 9
    // waters and 2 bridges leaves 80.
    EXPECT_EQ(grass, 80);
}

// Unit 1 on (0, 10) starts with two marks, while endTurn marks eight squares for it from the same
// place. The set-up's marks are therefore not those of an ordinary turn.
TEST_F(ScenarioTest, MarksOnlyTheTwoFirstSquares) {
    std::set<Square> marked;
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            if (state.board.cell(x, y).inRange != 0) {
                marked.insert({x, y});
            }
        }
    }
    EXPECT_EQ(marked, (std::set<Square>{{0, 9}, {1, 9}}));
}

// The queue's 13 ids agree with the two counters, 5 players and 8 enemies, and its front is the
// current unit.
TEST_F(ScenarioTest, QueuesEveryUnitInIdOrderAndLeavesTheCountersAlone) {
    EXPECT_THAT(state.turnQueue.ids(), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13));
    EXPECT_EQ(state.currentUnit, 1);
    EXPECT_EQ(state.playersAlive, 5);
    EXPECT_EQ(state.enemiesAlive, 8);
    EXPECT_STREQ(state.messageBuffer.data(), "Sample Output");
    for (const TargetEntry& entry : state.targets.entries) {
        // Zero only when all three fields are 0, so each target entry must be blank.
        EXPECT_EQ(entry.x | entry.y | entry.id, 0);
    }
}

}  // namespace
}  // namespace vg
