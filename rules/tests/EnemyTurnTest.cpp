/*
 * Tests the computer side's turn from its parts up to the whole. Collecting fills a list of living
 * player units, the nearest of them becomes the goal of a walk, and whichever player stands next
 * to the unit afterwards is struck. The later tests run this whole path on one shared state and
 * compare the board, the turn queue and the recorded view events. Those events are compared as an
 * ordered list, so a swapped redraw and notice fails as surely as a missing one.
 */
#include "EnemyTurn.h"

#include "Fixture.h"
#include "RecordingView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vg {
namespace {

using test::Fixture;
using test::noticeEvent;
using test::RecordingView;
using test::redrawEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The ids are placed out of board order on purpose: the result follows the scan, x outermost and y
// within it, so unit 2 at (0, 11) comes before unit 1 at (4, 2). That order matters later, because
// it decides which of two equally near targets wins.
TEST(CollectTargets, ListsLivingPlayerUnitsOfThePlayAreaColumnByColumn) {
    Fixture f;
    f.place(3, 4, 7, true);
    f.place(1, 4, 2, true);
    f.place(2, 0, 11, true);
    f.place(5, 2, 2, true);  // the acting unit's own id is never a target
    f.place(7, 1, 1, false);
    f.place(4, 12, 3, true);                 // outside the play area: not searched
    f.place(6, 9, 9, true).hp = 0;           // on the board but dead
    f.state.targets.entries[4] = {7, 7, 9};  // left from an earlier turn

    f.state.targets.collectTargets(f.state.board, 5, f.state.units);
    const auto& e = f.state.targets.entries;
    EXPECT_EQ((std::vector<std::int32_t>{e[0].x, e[0].y, e[0].id}), (std::vector{0, 11, 2}));
    EXPECT_EQ((std::vector<std::int32_t>{e[1].x, e[1].y, e[1].id}), (std::vector{4, 2, 1}));
    EXPECT_EQ((std::vector<std::int32_t>{e[2].x, e[2].y, e[2].id}), (std::vector{4, 7, 3}));
    // The id 0 marks the end of this turn's targets. Entries beyond it may still hold units of an
    // earlier turn, so a reader must stop at the count.
    EXPECT_EQ(e[3].id, 0);
    EXPECT_EQ(e[4].id, 9);  // untouched
}

struct NearestCase {
    const char* name;
    std::int32_t fromX, fromY;
    std::vector<TargetEntry> entries;
    std::int32_t count;
    std::int32_t chosen;  // id
};

class NearestTarget : public ::testing::TestWithParam<NearestCase> {};

// Distance is the sum of the column and row differences. In tieAcrossColumns both entries are 2 +
// 2 = 4 away from (6, 0), and the later one wins. In onlyCountEntriesAreSearched the second entry
// is 1 away against 10, yet a count of 1 keeps it out.
TEST_P(NearestTarget, PicksTheNearestAndTheLastOfEquals) {
    const NearestCase& c = GetParam();
    TargetList list;
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        list.entries[i] = c.entries[i];
    }
    EXPECT_EQ(list.nearestTarget(c.fromX, c.fromY, c.count).id, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestTarget,
    ::testing::Values(
        NearestCase{"nearestInTheMiddle", 0, 0, {{4, 0, 1}, {2, 0, 2}, {3, 0, 3}}, 3, 2},
        NearestCase{"nearerSecond", 0, 0, {{5, 0, 1}, {0, 3, 2}}, 2, 2},
        NearestCase{"nearerFirst", 0, 0, {{0, 3, 2}, {5, 0, 1}}, 2, 2},
        NearestCase{"tieAcrossColumns", 6, 0, {{4, 2, 1}, {8, 2, 2}}, 2, 2},
        NearestCase{"tieInOneColumn", 2, 2, {{2, 0, 1}, {2, 4, 2}}, 2, 2},
        NearestCase{"onlyCountEntriesAreSearched", 5, 5, {{0, 0, 1}, {5, 6, 2}}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindAdjacentPlayer, LooksRightLeftBelowAboveAndIgnoresEnemies) {
    struct Case {
        std::vector<std::pair<std::int32_t, std::int32_t>> players;  // squares, ids 1, 2, ...
        std::int32_t found;
    };
    // Unit 6 stands on (5, 5). The first three cases give the order right, left, below, above
    // between them; the fourth has only a diagonal square and one two rows away, so the answer is
    // 0, meaning nobody.
    for (const Case& c : {Case{{{4, 5}, {6, 5}}, 2}, Case{{{5, 4}, {5, 6}}, 2},
                          Case{{{5, 4}, {4, 5}}, 2}, Case{{{6, 6}, {5, 7}}, 0}, Case{{}, 0}}) {
        Fixture f;
        f.place(6, 5, 5, false);
        f.place(7, 5, 4, false);  // above: a computer-side neighbour never counts
        for (std::size_t i = 0; i < c.players.size(); ++i) {
            const auto [x, y] = c.players[i];
            if (x == 5 && y == 4) {
                f.cell(5, 4).occupant = 0;  // a player takes the enemy's place above
            }
            f.place(static_cast<std::int32_t>(i) + 1, x, y, true);
        }
        EXPECT_EQ(findAdjacentPlayer(f.state, 6), c.found);
    }
}

TEST(FindAdjacentPlayer, TheBoardsEdgeHoldsNoUnit) {
    Fixture f;
    f.place(6, 0, 0, false);
    // Two of the four neighbours of (0, 0) lie at coordinate -1, and the search has to pass over
    // them and still find a unit below.
    EXPECT_EQ(findAdjacentPlayer(f.state, 6), 0);
    f.place(1, 0, 1, true);
    EXPECT_EQ(findAdjacentPlayer(f.state, 6), 1);
}

// One computer-side turn of unit 6 on a small board. Player-side units 1..n stand on the given
// squares; the queue is 6, 1, ..., n.
class EnemyTurnTest : public ::testing::Test {
protected:
    // Not GoogleTest's own SetUp: each test must call it before play(). Ids follow the order of
    // the list, which decides who is U1 and U2. With attack 50 against defense 20 a blow costs 30
    // of the player's 100 hp, and movement 26 gives 26 / 10 = 2 steps.
    void setUp(std::int32_t enemyX, std::int32_t enemyY, std::int32_t movement,
               std::initializer_list<std::pair<std::int32_t, std::int32_t>> players) {
        f.place(6, enemyX, enemyY, false, {.attack = 50, .movement = movement});
        f.state.currentUnit = 6;
        f.state.turnQueue.append(6);
        std::int32_t id = 1;
        for (const auto& [x, y] : players) {
            f.place(id, x, y, true, {.hp = 100, .defense = 20});
            f.state.turnQueue.append(id++);
        }
        f.state.playersAlive = id - 1;
    }
    std::int32_t play() { return playEnemyTurn(f.state, view); }
    // A unit's place is kept three times, as square, as anchor and as the cell's occupant, and a
    // move has to update all of them. Square 5, for instance, has its anchor at 5 * 60 + 40 = 340.
    void expectAt(std::int32_t id, std::int32_t x, std::int32_t y) {
        const Unit& u = f.unit(id);
        EXPECT_EQ(u.x, x) << "unit " << id;
        EXPECT_EQ(u.y, y) << "unit " << id;
        EXPECT_EQ(u.anchorX, x * 60 + 40) << "unit " << id;
        EXPECT_EQ(u.anchorY, y * 60 + 40) << "unit " << id;
        EXPECT_EQ(f.cell(x, y).occupant, id) << "unit " << id;
    }

    Fixture f;
    RecordingView view;
};

std::vector<test::ViewEvent> attackEvents(const char* defender) {
    return {redrawEvent(), noticeEvent("Battle Ensues!", std::string("U6 attacks ") + defender +
                                                             " for 30 points of damage!")};
}

TEST_F(EnemyTurnTest, AttacksANeighbourAtOnceEvenWhenTheListPrefersAnother) {
    setUp(5, 5, 26,
          {{4, 5}, {5, 6}});  // both 1 away; the list's last is (5, 6), the first neighbour left
    EXPECT_EQ(play(), 1);
    expectAt(6, 5, 5);
    EXPECT_EQ(view.events, attackEvents("U1"));
    EXPECT_EQ(f.unit(1).hp, 70);
    EXPECT_EQ(f.unit(2).hp, 100);
}

TEST_F(EnemyTurnTest, PrefersTheRightNeighbourThenBelow) {
    setUp(5, 5, 26, {{4, 5}, {6, 5}});
    play();
    EXPECT_EQ(view.events, attackEvents("U2"));
}

TEST_F(EnemyTurnTest, PrefersBelowOverAbove) {
    setUp(5, 5, 26, {{5, 4}, {5, 6}});
    play();
    EXPECT_EQ(view.events, attackEvents("U2"));
}

struct WalkCase {
    const char* name;
    std::int32_t fromX, fromY, movement;
    std::int32_t targetX, targetY;
    std::vector<std::pair<std::int32_t, std::int32_t>> blocks;  // Mountain squares
    std::int32_t endX, endY;
    bool attacks;
};

// Takes the battle helpers from the fixture and only the parameter interface from GoogleTest,
// since the fixture is already a Test.
class EnemyWalk : public EnemyTurnTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(EnemyWalk, GoesColumnsFirstThenRows) {
    const WalkCase& c = GetParam();
    setUp(c.fromX, c.fromY, c.movement, {{c.targetX, c.targetY}});
    for (const auto& [x, y] : c.blocks) {
        f.terrain(x, y, Terrain::Mountain);
    }
    // The steps go to columns until the target's column is reached, and what remains goes to rows:
    // from (3, 1) towards (4, 8), two steps end on (4, 2). A blocked first column step hands every
    // step to the rows, but a blocked row step loses the rest, so three steps with (4, 2) blocked
    // end on (4, 1).
    play();
    expectAt(6, c.endX, c.endY);
    // A unit that stayed put still occupies its starting square, so that square is expected empty
    // only after a real move.
    if (c.endX != c.fromX || c.endY != c.fromY) {
        EXPECT_EQ(f.cell(c.fromX, c.fromY).occupant, 0);
    }
    EXPECT_EQ(view.events, c.attacks ? attackEvents("U1") : std::vector<test::ViewEvent>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyWalk,
    ::testing::Values(
        WalkCase{"columnsFirst", 2, 2, 26, 8, 6, {}, 4, 2, false},
        WalkCase{"sameColumnAllRows", 3, 1, 26, 3, 8, {}, 3, 3, false},
        WalkCase{"oneColumnThenOneRow", 3, 1, 26, 4, 8, {}, 4, 2, false},
        WalkCase{"blockedColumnStepGivesAllStepsToRows", 3, 1, 26, 8, 8, {{4, 1}}, 3, 3, false},
        WalkCase{"blockedRowStepEndsTheWalk", 3, 1, 30, 4, 8, {{4, 2}}, 4, 1, false},
        WalkCase{"stopsBeforeTheTargetAndAttacks", 2, 5, 26, 5, 5, {}, 4, 5, true},
        WalkCase{"reachOneWalksOne", 2, 5, 10, 9, 5, {}, 3, 5, false},
        WalkCase{"belowOneSquareStaysPut", 2, 5, 9, 9, 5, {}, 2, 5, false},
        WalkCase{"pushedOffThePlayAreaWalksBack", 12, 3, 26, 9, 3, {}, 10, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyTurnTest, AnyUnitOnTheFirstColumnStepSendsAllStepsToTheRows) {
    setUp(2, 2, 26, {{8, 6}});
    f.place(7, 3, 2, false);
    play();
    expectAt(6, 2, 4);
    EXPECT_THAT(view.events, IsEmpty());
}

TEST_F(EnemyTurnTest, HeadsForThePlayerNearestToItsOwnSquare) {
    // From (2, 6) unit 1 is 3 away and unit 2 is 10; measured from the transposed square (6, 2)
    // they would be 11 and 2.
    setUp(2, 6, 26, {{2, 9}, {7, 1}});
    play();
    expectAt(6, 2, 8);
    EXPECT_EQ(view.events, attackEvents("U1"));
}

TEST_F(EnemyTurnTest, AttacksWhicheverPlayerIsNextToItAfterTheWalk) {
    // Both are 3 away; the later in the list, unit 2 below the walk's end, is the target, but the
    // left neighbour comes first.
    setUp(1, 5, 26, {{0, 7}, {1, 8}});
    play();
    expectAt(6, 1, 7);
    EXPECT_EQ(view.events, attackEvents("U1"));
}

TEST_F(EnemyTurnTest, AKillReportsRemovesAndCountsTheDeadInOrder) {
    setUp(5, 5, 26, {{6, 5}, {0, 0}});
    // The blow takes 30 - 30 = 0, and 0 already counts as dead.
    f.unit(1).hp = 30;  // exactly 0 after the blow
    EXPECT_EQ(play(), 2);
    EXPECT_THAT(
        view.events,
        ElementsAre(redrawEvent(),
                    noticeEvent("Battle Ensues!", "U6 attacks U1 for 30 points of damage!"),
                    noticeEvent("Notice of Death", "U1 has been sprung from the mortal coil")));
    EXPECT_EQ(f.cell(6, 5).occupant, 0);
    EXPECT_EQ(f.state.playersAlive, 1);
    EXPECT_THAT(f.state.turnQueue.ids(), ElementsAre(2, 6));
    EXPECT_EQ(f.state.currentUnit, 2);
    expectAt(6, 5, 5);
    EXPECT_EQ(f.unit(1).hp, 0);  // the record stays

    // The next computer-side turn no longer sees it: unit 6 heads for unit 2 at (0, 0).
    view.events.clear();
    // The turn is handed back to unit 6 by hand, with a rebuilt queue. Unit 1's record still says
    // (6, 5), right beside it, so walking two columns towards (0, 0) shows that the dead unit is
    // no target.
    f.state.currentUnit = 6;
    f.state.turnQueue = {};
    f.queue({6, 2});
    play();
    expectAt(6, 3, 5);
}

TEST_F(EnemyTurnTest, OneHpLeftLives) {
    setUp(5, 5, 26, {{6, 5}});
    f.unit(1).hp = 31;
    play();
    EXPECT_EQ(view.events, attackEvents("U1"));
    EXPECT_EQ(f.unit(1).hp, 1);
    EXPECT_EQ(f.state.playersAlive, 1);
    EXPECT_EQ(f.cell(6, 5).occupant, 1);
}

TEST_F(EnemyTurnTest, EndsTheTurnAndMarksTheNextUnitsRange) {
    setUp(5, 5, 26, {{9, 9}});
    // A stale mark far from unit 1, whose reach from (9, 9) is 2 squares: it can vanish only if
    // the old range is cleared before the new one is marked.
    f.cell(0, 0).inRange = 1;
    EXPECT_EQ(play(), 1);
    EXPECT_EQ(f.state.currentUnit, 1);
    EXPECT_THAT(f.state.turnQueue.ids(), ElementsAre(1, 6));
    EXPECT_EQ(f.cell(0, 0).inRange, 0);
    EXPECT_EQ(f.cell(9, 8).inRange, 1);  // unit 1's range
}

}  // namespace
}  // namespace vg
