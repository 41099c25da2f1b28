/*
 * Drives whole commands on a battle and checks the resulting state and the exact list of view
 * events. A left click turns a pixel into a square, lets commandCurrentUnit act for the current
 * unit, then plays computer turns until a player unit is current; it ends with a redraw or, once
 * the battle is decided, with a close. leftPressOn names what such a press would do without doing
 * it, and one test compares the two over a whole battle. Right clicks show a unit's data and must
 * leave the battle as it was.
 */
#include "Commands.h"

#include "Fixture.h"
#include "RecordingView.h"
#include "Scenario.h"
#include "StateDump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace vg {
namespace {

using test::closeEvent;
using test::Fixture;
using test::noticeEvent;
using test::RecordingView;
using test::redrawEvent;
using test::ViewEvent;
using ::testing::ElementsAre;

std::string dump(const BattleState& state) {
    std::ostringstream out;
    writeStateDump(state, out);
    return out.str();
}

// Integer division gives square n the pixels 60n to 60n + 59, so 719 is the last pixel of column
// 11, the last one in play.
TEST(SquareFromPixel, DividesBySixty) {
    EXPECT_EQ(squareFromPixel(0), 0);
    EXPECT_EQ(squareFromPixel(59), 0);
    EXPECT_EQ(squareFromPixel(60), 1);
    EXPECT_EQ(squareFromPixel(659), 10);
    EXPECT_EQ(squareFromPixel(719), 11);
}

// The result is the enemy's id, or 0 when there is none. Units are added one at a time so that
// each answer has a single cause: unit 2 above is a friend, 9 below is found, and 8 on the right
// then takes over although 9 is still there.
TEST(FindAdjacentEnemy, LooksRightLeftBelowAboveForTheComputerSide) {
    Fixture f;
    f.place(1, 0, 5, true);
    EXPECT_EQ(findAdjacentEnemy(f.state, 1), 0);  // column -1 holds nothing
    f.place(2, 0, 4, true);
    EXPECT_EQ(findAdjacentEnemy(f.state, 1), 0);  // friends don't count
    f.place(9, 0, 6, false);
    EXPECT_EQ(findAdjacentEnemy(f.state, 1), 9);
    f.place(8, 1, 5, false);
    EXPECT_EQ(findAdjacentEnemy(f.state, 1), 8);  // right comes before below
}

// A small battle: player units 1 and 2, computer unit 6 far away, queue 1, 2, 6. Unit 6 walks
// toward the nearest player unit in its turns.
class CommandsTest : public ::testing::Test {
protected:
    // Unit 1 is current first, so its range is the one marked, and moves are judged against those
    // marks. The counts must match the units placed, because a kill lowers them and reaching 0
    // ends the battle. A test that adds an enemy and plays on therefore raises the count and
    // extends the queue as well.
    CommandsTest() {
        f.place(1, 2, 8, true, {.hp = 100, .attack = 50, .defense = 20, .movement = 26});
        f.place(2, 8, 10, true, {.hp = 100, .defense = 20, .movement = 10});
        f.place(6, 11, 0, false, {.hp = 100, .attack = 30, .defense = 20, .movement = 10});
        f.queue({1, 2, 6});
        f.state.playersAlive = 2;
        f.state.enemiesAlive = 1;
        f.markRange(1);
    }
    // Takes a square and clicks its middle, since handleLeftClick expects pixels: (2, 8) becomes
    // (150, 510).
    void click(std::int32_t x, std::int32_t y) {
        handleLeftClick(f.state, view, x * 60 + 30, y * 60 + 30);
    }

    Fixture f;
    RecordingView view;
};

TEST_F(CommandsTest, ClickingTheCurrentUnitWaitsAndPassesTheTurnSilently) {
    click(2, 8);
    EXPECT_EQ(f.unit(1).charge, 1);
    EXPECT_EQ(f.state.currentUnit, 2);
    EXPECT_THAT(view.events, ElementsAre(redrawEvent()));

    click(8, 10);  // unit 2 waits; unit 6 plays; unit 1 again
    EXPECT_EQ(f.state.currentUnit, 1);
    click(2, 8);
    EXPECT_EQ(f.unit(1).charge, 2);
}

TEST_F(CommandsTest, RefusalsLeaveEverythingAsItWasAndPlayNoEnemyTurn) {
    // The terrain is changed after the constructor marked unit 1's range, so (2, 7) and (3, 8)
    // keep their marks and get as far as the passable test.
    f.terrain(2, 7, Terrain::Mountain);  // marked, impassable
    f.terrain(3, 8, Terrain::Water);
    f.terrain(5, 8, Terrain::Mountain);  // unmarked and impassable: the mark is tested first
    f.cell(9, 9).inRange = 0;
    struct Case {
        std::int32_t x, y;
        const char* caption;
        const char* text;
    };
    for (const Case& c : {Case{9, 9, "NO", "Out of range"}, Case{2, 11, "NO", "Out of range"},
                          Case{5, 8, "NO", "Out of range"}, Case{2, 7, "Nope", "Cannot move"},
                          Case{3, 8, "Nope", "Cannot move"}, Case{11, 0, "BOO", "Out of Range!"}}) {
        const std::string before = dump(f.state);
        view.events.clear();
        click(c.x, c.y);
        EXPECT_THAT(view.events, ElementsAre(noticeEvent(c.caption, c.text), redrawEvent()))
            << c.x << "," << c.y;
        EXPECT_EQ(dump(f.state), before) << c.x << "," << c.y;
    }
}

TEST_F(CommandsTest, MovesOntoAnyMarkedPassableEmptySquare) {
    f.terrain(3, 8, Terrain::Water);  // in between does not matter
    // What counts is the target square: its mark, its passability and its occupant. The marks were
    // made before the water appeared, and the click does not trace the path again.
    click(4, 8);
    const Unit& u = f.unit(1);
    EXPECT_EQ(u.x, 4);
    EXPECT_EQ(u.y, 8);
    EXPECT_EQ(u.anchorX, 280);
    EXPECT_EQ(u.anchorY, 520);
    EXPECT_EQ(f.cell(4, 8).occupant, 1);
    EXPECT_EQ(f.cell(2, 8).occupant, 0);
    EXPECT_EQ(f.state.currentUnit, 2);    // no enemy next to it: the turn ends
    EXPECT_EQ(f.cell(2, 10).inRange, 0);  // unit 1's range is gone
    EXPECT_EQ(f.cell(8, 9).inRange, 1);   // unit 2's range now
    EXPECT_THAT(view.events, ElementsAre(redrawEvent()));
}

TEST_F(CommandsTest, AMoveNextToAnEnemyKeepsTheTurnButOnlyForAttackGiftOrWait) {
    Unit& enemy = f.place(7, 4, 7, false, {.hp = 100, .defense = 20});
    f.queue({7});
    f.state.enemiesAlive = 2;
    click(3, 7);  // next to unit 7
    EXPECT_EQ(f.state.currentUnit, 1);
    // The move has used up the unit's movement, so no empty square may stay marked; otherwise it
    // could walk again in the same turn.
    for (std::int32_t x = 0; x < 12; ++x) {
        for (std::int32_t y = 0; y < 12; ++y) {
            if (f.cell(x, y).occupant == 0) {
                ASSERT_EQ(f.cell(x, y).inRange, 0) << x << "," << y;
            }
        }
    }
    view.events.clear();
    click(2, 7);  // was in range before the move
    EXPECT_THAT(view.events, ElementsAre(noticeEvent("NO", "Out of range"), redrawEvent()));
    EXPECT_EQ(f.state.currentUnit, 1);

    view.events.clear();
    click(4, 7);
    EXPECT_EQ(enemy.hp, 70);
    EXPECT_EQ(f.state.currentUnit, 2);
    EXPECT_EQ(view.events.front(), redrawEvent());
}

// The cases share one battle because naming a press changes nothing. The answer depends first on
// who stands on the square: the unit itself waits, a friend is given health or the turn passes, an
// enemy is attacked or out of reach. On an empty square the mark is tested, then passability, and
// a free square counts as MoveEngaged if an enemy would be next to the unit there.
TEST_F(CommandsTest, LeftPressOnNamesWhatAPressOnEachKindOfSquareDoes) {
    f.terrain(2, 7, Terrain::Mountain);   // marked, impassable
    f.place(3, 3, 10, true, {.hp = 40});  // a friend
    f.place(7, 2, 5, false);              // two squares above unit 1: out of reach
    f.place(8, 4, 9, false);              // next to (3, 9) and (4, 8), both marked
    struct Case {
        std::int32_t x, y;
        LeftPress press;
    };
    for (const Case& c :
         {Case{2, 8, LeftPress::Wait}, Case{1, 8, LeftPress::Move}, Case{2, 10, LeftPress::Move},
          Case{3, 9, LeftPress::MoveEngaged}, Case{4, 8, LeftPress::MoveEngaged},
          Case{3, 10, LeftPress::Pass}, Case{9, 9, LeftPress::NotInRange},
          Case{2, 7, LeftPress::CannotMove}, Case{2, 5, LeftPress::EnemyOutOfReach},
          Case{11, 0, LeftPress::EnemyOutOfReach}, Case{8, 10, LeftPress::Pass}}) {
        EXPECT_EQ(leftPressOn(f.state, c.x, c.y), c.press) << "(" << c.x << ", " << c.y << ")";
    }
    f.unit(1).canGiveHealth = 1;
    EXPECT_EQ(leftPressOn(f.state, 3, 10), LeftPress::Give);
    f.unit(1).hp = 5;  // too weak to give: the press only passes the turn
    EXPECT_EQ(leftPressOn(f.state, 3, 10), LeftPress::Pass);
    moveUnit(f.state, f.unit(1), 3, 9);
    EXPECT_EQ(leftPressOn(f.state, 4, 9), LeftPress::Attack);
}

// What the press then does, on every square of the built-in battle before each press of a whole won
// battle: the kind leftPressOn names must be the one commandCurrentUnit carries out.
TEST(LeftPressOn, AgreesWithWhatThePressDoesOnEverySquare) {
    BattleState start;
    setUpScenario(start);
    // The squares of the won battle of sim/tests/battles, press by press.
    const std::pair<std::int32_t, std::int32_t> walk[] = {
        {1, 9}, {0, 10}, {3, 9}, {1, 9}, {7, 10}, {2, 8}, {1, 10}, {5, 9}, {5, 10}, {8, 8},
        {2, 6}, {2, 10}, {5, 9}, {6, 9}, {6, 7},  {4, 6}, {3, 10}, {6, 8}, {6, 9},  {5, 7},
        {6, 7}, {4, 10}, {6, 7}, {7, 7}, {6, 9},  {6, 7}, {5, 10}, {6, 7}, {7, 7},  {5, 6},
        {5, 9}, {6, 6},  {5, 8}, {6, 6}, {5, 7},  {5, 7}, {6, 8},  {6, 7}, {6, 7},  {6, 7},
        {6, 7}, {6, 7},  {6, 7}, {6, 7}, {6, 7},  {0, 0}};
    std::set<LeftPress> seen;
    // At each step the squares in play are first tried on copies; then the scripted square is
    // clicked on the real battle, which also plays the computer turns before the next step.
    for (const auto& [wx, wy] : walk) {
        if (start.enemiesAlive == 0) {
            break;  // won: the script's last line comes after the end
        }
        for (std::int32_t x = 0; x < Board::playSize; ++x) {
            for (std::int32_t y = 0; y < Board::playSize; ++y) {
                // A fresh copy, since the command below changes it and the next square must be
                // judged from the same position.
                BattleState state = start;
                const Unit before = state.unit(state.currentUnit);
                const LeftPress press = leftPressOn(state, x, y);
                seen.insert(press);
                RecordingView view;
                const std::string dumpBefore = dump(state);
                // Called directly and not through handleLeftClick, so that no computer turn and no
                // final redraw hide what the command alone did.
                commandCurrentUnit(state, view, x, y);
                const Unit& after = state.unit(before.id);
                const std::string at = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
                const bool passed = state.currentUnit != before.id;
                const std::string firstCaption =
                    view.events.empty() ? std::string() : view.events.front().caption;
                switch (press) {
                case LeftPress::Wait:
                    EXPECT_TRUE(passed && after.charge == before.charge + 1) << at;
                    break;
                case LeftPress::Move:
                case LeftPress::MoveEngaged:
                    // A plain move ends the turn, while one that stops beside an enemy keeps it so
                    // that the unit can still attack. Neither raises an event, as the redraw
                    // belongs to the click handler.
                    EXPECT_TRUE(after.x == x && after.y == y) << at;
                    EXPECT_EQ(passed, press == LeftPress::Move) << at;
                    EXPECT_EQ(findAdjacentEnemy(state, before.id) != 0,
                              press == LeftPress::MoveEngaged)
                        << at;
                    EXPECT_TRUE(view.events.empty()) << at;
                    break;
                case LeftPress::Give:
                    EXPECT_EQ(firstCaption, "The Giving of the Health!") << at;
                    EXPECT_TRUE(passed) << at;
                    break;
                case LeftPress::Pass:
                    EXPECT_TRUE(passed && view.events.empty() && after.hp == before.hp) << at;
                    break;
                case LeftPress::Attack:
                    EXPECT_EQ(firstCaption, "") << at;  // the attack redraws before its notices
                    EXPECT_GE(view.events.size(), 2u) << at;
                    break;
                case LeftPress::NotInRange:
                case LeftPress::CannotMove:
                case LeftPress::EnemyOutOfReach:
                    EXPECT_TRUE(isRefusal(press));
                    EXPECT_EQ(dump(state), dumpBefore) << at;
                    EXPECT_EQ(firstCaption, press == LeftPress::NotInRange   ? "NO"
                                            : press == LeftPress::CannotMove ? "Nope"
                                                                             : "BOO")
                        << at;
                    break;
                }
            }
        }
        RecordingView view;
        handleLeftClick(start, view, squareCentre(wx), squareCentre(wy));
    }
    // The switch above handles nine kinds. If a rule change altered the course of the battle, some
    // branch might never be entered and the test would pass without checking it.
    EXPECT_EQ(seen.size(), 9u) << "the walk no longer meets every kind of press";
}

// The gift is a quarter of the giver's hp, cut to a whole number: 6 gives 1 and keeps 5, 130 gives
// 32 and keeps 98, and the friend may rise above 100. At 5 hp, or without the flag, nothing is
// given but the turn still passes.
TEST(GiveHealth, TakesAQuarterWhenTheGiverHasMoreThanFive) {
    struct Case {
        std::int32_t hp;
        bool canGive;
        std::int32_t giverAfter, friendAfter;
    };
    for (const Case& c : {Case{6, true, 5, 101}, Case{5, true, 5, 100}, Case{130, true, 98, 132},
                          Case{100, false, 100, 100}}) {
        Fixture g;
        g.place(4, 0, 0, true, {.hp = c.hp}).canGiveHealth = c.canGive ? 1 : 0;
        g.place(2, 11, 11, true);  // anywhere on the board: no adjacency needed
        g.queue({4, 2});
        g.state.currentUnit = 4;
        RecordingView v;
        handleLeftClick(g.state, v, 11 * 60, 11 * 60);
        EXPECT_EQ(g.unit(4).hp, c.giverAfter) << "hp " << c.hp;
        EXPECT_EQ(g.unit(2).hp, c.friendAfter) << "hp " << c.hp;
        EXPECT_EQ(g.state.currentUnit, 2) << "hp " << c.hp;
        if (c.friendAfter != 100) {
            const std::string text = "U4 gave " + std::to_string(c.friendAfter - 100) + " HP to U2";
            EXPECT_THAT(v.events,
                        ElementsAre(noticeEvent("The Giving of the Health!", text), redrawEvent()));
        } else {
            EXPECT_THAT(v.events, ElementsAre(redrawEvent()));
        }
    }
}

TEST_F(CommandsTest, AttackingSpendsTheChargeAndEndsTheTurnWhenTheEnemyLives) {
    Unit& enemy = f.place(7, 3, 8, false, {.hp = 100, .defense = 20});
    f.queue({7});
    f.state.enemiesAlive = 2;
    // The charge is lost by attacking yet adds nothing to the blow: damage stays 50 - 20 = 30.
    f.unit(1).charge = 4;
    click(3, 8);
    EXPECT_EQ(f.unit(1).charge, 0);
    EXPECT_EQ(enemy.hp, 70);
    EXPECT_EQ(f.state.currentUnit, 2);
    EXPECT_THAT(view.events,
                ElementsAre(redrawEvent(),
                            noticeEvent("Battle Ensues!", "U1 attacks U7 for 30 points of damage!"),
                            redrawEvent()));
}

// Square (4, 8) is inside unit 1's movement range, but an attack needs adjacency. A refused attack
// must not spend the charge, and the turn stays with unit 1.
TEST_F(CommandsTest, AnEnemyTwoSquaresAwayIsOutOfRangeAndKeepsTheCharge) {
    f.place(7, 4, 8, false);
    f.unit(1).charge = 3;
    click(4, 8);
    EXPECT_EQ(f.unit(1).charge, 3);
    EXPECT_EQ(f.state.currentUnit, 1);
    EXPECT_THAT(view.events, ElementsAre(noticeEvent("BOO", "Out of Range!"), redrawEvent()));
}

TEST_F(CommandsTest, AKilledEnemyLeavesTheBoardTheQueueAndTheCount) {
    // Push back moves the enemy before its death is handled, so the occupant must be cleared at
    // the new position; clearing (3, 8) alone would leave a dead unit on (4, 8).
    f.unit(1).pushBack = 1;
    Unit& enemy = f.place(7, 3, 8, false, {.hp = 20, .defense = 20});
    f.queue({7});
    f.state.enemiesAlive = 2;
    click(3, 8);
    // Pushed from (3, 8) to (4, 8) and killed there: both squares end empty.
    EXPECT_EQ(enemy.x, 4);
    EXPECT_EQ(f.cell(4, 8).occupant, 0);
    EXPECT_EQ(f.cell(3, 8).occupant, 0);
    EXPECT_EQ(f.state.enemiesAlive, 1);
    // Unit 7 is taken out of 1, 2, 6, 7, and the end of the turn sends unit 1 to the back.
    EXPECT_THAT(f.state.turnQueue.ids(), ElementsAre(2, 6, 1));
    EXPECT_THAT(view.events,
                ElementsAre(redrawEvent(),
                            noticeEvent("Battle Ensues!", "U1 attacks U7 for 30 points of damage!"),
                            noticeEvent("Notice of Death", "U7 has been slaughtered!"),
                            redrawEvent()));
}

TEST_F(CommandsTest, KillingTheLastEnemyWinsAndNothingHappensAfterTheClose) {
    Unit& enemy = f.unit(6);
    // Cleared by hand so that unit 6, about to be placed anew, does not occupy two squares.
    f.cell(11, 0).occupant = 0;
    // 30 hp against 50 - 20 = 30 damage leaves exactly 0, which already counts as dead.
    f.place(6, 2, 9, false, {.hp = 30, .defense = 20});
    click(2, 9);
    EXPECT_LE(enemy.hp, 0);
    EXPECT_EQ(f.state.enemiesAlive, 0);
    EXPECT_EQ(f.state.currentUnit, 1);  // no end of turn
    // Unit 6 is removed, but unit 1 stays in front because winning stops the command before the
    // turn passes.
    EXPECT_THAT(f.state.turnQueue.ids(), ElementsAre(1, 2));
    EXPECT_THAT(view.events,
                ElementsAre(redrawEvent(),
                            noticeEvent("Battle Ensues!", "U1 attacks U6 for 30 points of damage!"),
                            noticeEvent("Notice of Death", "U6 has been slaughtered!"),
                            noticeEvent("VICTOLY", "You've won!"), closeEvent()));
}

TEST_F(CommandsTest, TheEnemyPhaseRunsUntilAPlayerUnitIsCurrentAndReportsTheLoss) {
    // Unit 2 waits, unit 6 (now next to unit 2) kills it, then unit 1 is current again.
    f.place(6, 9, 10, false, {.hp = 100, .attack = 200, .defense = 20, .movement = 10});
    f.cell(11, 0).occupant = 0;
    // The queue is rebuilt with unit 2 in front, and currentUnit is set to match below, so that
    // unit 6 plays straight after the wait.
    f.state.turnQueue = {};
    f.queue({2, 6, 1});
    f.state.currentUnit = 2;
    click(8, 10);
    EXPECT_EQ(f.state.currentUnit, 1);
    EXPECT_EQ(f.state.playersAlive, 1);
    EXPECT_THAT(
        view.events,
        ElementsAre(redrawEvent(),
                    noticeEvent("Battle Ensues!", "U6 attacks U2 for 180 points of damage!"),
                    noticeEvent("Notice of Death", "U2 has been sprung from the mortal coil"),
                    redrawEvent()));

    // Unit 1 waits; unit 6 walks up to it from below and kills the last player-side unit.
    view.events.clear();
    // Ten movement points make one square, so 90 allows nine. Unit 6 is at (9, 10) and needs eight
    // steps to stand next to (2, 8).
    f.unit(6).movement = 90;
    click(2, 8);
    EXPECT_EQ(f.state.playersAlive, 0);
    EXPECT_THAT(
        view.events,
        ElementsAre(redrawEvent(),
                    noticeEvent("Battle Ensues!", "U6 attacks U1 for 180 points of damage!"),
                    noticeEvent("Notice of Death", "U1 has been sprung from the mortal coil"),
                    noticeEvent("YOU LOSE", "Game Over"), closeEvent()));
}

// Keeps, for each computer-side turn the view is told of, the unit and the battle as it stood.
class TurnWatcher final : public BattleView {
public:
    // Keeps a reference, so each dump shows the battle at the moment of the call; the battle has
    // to outlive the watcher.
    explicit TurnWatcher(const BattleState& state) : state(state) {}
    bool showNotice(const Notice&) override { return false; }
    void redraw() override {}
    void close() override {}
    void beforeEnemyTurn(std::int32_t unitId) override {
        turns.push_back(unitId);
        dumps.push_back(dump(state));
    }

    const BattleState& state;
    std::vector<std::int32_t> turns;
    std::vector<std::string> dumps;
};

TEST_F(CommandsTest, TheViewHearsOfEachComputerTurnJustBeforeItIsPlayed) {
    f.place(7, 11, 11, false, {.movement = 10});
    f.state.turnQueue = {};
    f.queue({1, 6, 7, 2});
    f.state.enemiesAlive = 2;
    // Copied before the click and given the player's command alone. Its dump is what the first
    // computer turn must find, since no computer unit has moved yet.
    BattleState commanded = f.state;
    RecordingView ignored;
    commandCurrentUnit(commanded, ignored, 2, 8);

    TurnWatcher watcher(f.state);
    // Unit 1 waits; units 6 and 7 walk; unit 2 is current.
    handleLeftClick(f.state, watcher, squareCentre(2), squareCentre(8));
    EXPECT_THAT(watcher.turns, ElementsAre(6, 7));
    ASSERT_EQ(watcher.dumps.size(), 2u);
    EXPECT_EQ(watcher.dumps[0], dump(commanded)) << "the battle as the player's command left it";
    EXPECT_NE(watcher.dumps[1], watcher.dumps[0]) << "unit 6 has walked by unit 7's turn";
    EXPECT_EQ(f.state.currentUnit, 2);
}

TEST(RightClick, ShowsTheUnitInformationAndChangesNothing) {
    struct Case {
        std::uint8_t counter, sap, push, regen, give;
        std::int32_t movement;
        const char* skill;
        std::int32_t squares;
    };
    // The flags are tested in the order counter, sap, push, regen, and the first one set is shown:
    // the first three cases each set two neighbours in that order. Giving health alone counts as
    // no skill. Squares are movement / 10 cut down, so 26 and 23 both give 2.
    for (const Case& c :
         {Case{1, 1, 0, 0, 0, 26, "Counter Attack", 2}, Case{0, 1, 1, 0, 0, 23, "Stat Sap", 2},
          Case{0, 0, 1, 1, 0, 10, "Push Back", 1}, Case{0, 0, 0, 1, 1, 30, "Regen/Healing", 3},
          Case{0, 0, 0, 0, 1, 26, "None", 2}}) {
        Fixture f;
        Unit& u =
            f.place(9, 3, 4, false,
                    {.hp = -7, .attack = 45, .defense = 12, .movement = c.movement, .charge = 3});
        u.counterAttack = c.counter;
        u.statSap = c.sap;
        u.pushBack = c.push;
        u.regen = c.regen;
        u.canGiveHealth = c.give;
        f.place(1, 0, 0, true);
        f.queue({1, 9});
        const std::string before = dump(f.state);
        RecordingView view;
        // The last pixel of column 3 and the first of row 4: (239, 240) still belongs to square
        // (3, 4).
        handleRightClick(f.state, view, 3 * 60 + 59, 4 * 60);
        const std::string text = std::string("Player Name: U9, HP: -7, Attack: 45, Defense: 12,  "
                                             "Movement:") +
                                 std::to_string(c.squares) + ",  Special Skill: " + c.skill +
                                 ", Charge: 3";
        EXPECT_THAT(view.events,
                    ElementsAre(noticeEvent("Unit Information", text, NoticeStyle::OkTopmost),
                                redrawEvent()));
        EXPECT_EQ(dump(f.state), before);
    }
}

TEST(RightClick, AnEmptySquareOnlyRedraws) {
    BattleState state;
    setUpScenario(state);
    RecordingView view;
    // Pixel (300, 300) is square (5, 5), which is empty at the start; the redraw comes even with
    // nothing to show.
    handleRightClick(state, view, 300, 300);
    EXPECT_THAT(view.events, ElementsAre(redrawEvent()));
}

TEST(RightClick, OnTheBuiltInBattle) {
    BattleState state;
    setUpScenario(state);
    RecordingView view;
    // (200, 610) falls in square (3, 10) and (400, 10) in square (6, 0). Both clicks share one
    // view, so their events follow each other in a single list.
    handleRightClick(state, view, 200, 610);  // Ennet
    handleRightClick(state, view, 400, 10);   // the leader
    EXPECT_THAT(
        view.events,
        ElementsAre(noticeEvent("Unit Information",
                                "Player Name: Ennet, HP: 100, Attack: 40, Defense: 25,  "
                                "Movement:2,  Special Skill: Regen/Healing, Charge: 0",
                                NoticeStyle::OkTopmost),
                    redrawEvent(),
                    noticeEvent("Unit Information",
                                "Player Name: Bad Guy Leader, HP: 180, Attack: 70, Defense: 30,  "
                                "Movement:2,  Special Skill: None, Charge: 0",
                                NoticeStyle::OkTopmost),
                    redrawEvent()));
}

TEST(LeftClick, TheFirstTurnOffersOnlyTheTwoSquaresAboveUnitsOneAndTwo) {
    for (const auto& [x, y, moves] :
         {std::tuple{0, 8, false}, std::tuple{0, 11, false}, std::tuple{1, 11, false},
          std::tuple{0, 9, true}, std::tuple{1, 9, true}}) {
        BattleState state;
        setUpScenario(state);
        RecordingView view;
        handleLeftClick(state, view, x * 60 + 1, y * 60 + 1);
        EXPECT_EQ(state.unit(1).x == x && state.unit(1).y == y, moves) << x << "," << y;
        // A move here passes the turn, as no enemy is next to the new square. In the other cases
        // unit 1 stays current, which also rules out that the click counted as a wait or a pass.
        EXPECT_EQ(state.currentUnit, moves ? 2 : 1) << x << "," << y;
    }
}

}  // namespace
}  // namespace vg
