/*
 * Checks forecastLeftPress against hand-written expectations and against the rules themselves, by
 * making the same press, or its command alone, and comparing the outcome. Both sides are reduced
 * to a list of notices and a change string such as "U1 charge 4>5", so they compare directly. The
 * table's cases share one start, smallBattle, which each case alters before anything is forecast.
 * A longer test plays a scripted battle and tries all 144 squares of the play area before each
 * press. The last test covers strikeReach by counts, distances and order.
 */
#include "Forecast.h"

#include "Fixture.h"
#include "RecordingView.h"
#include "Scenario.h"
#include "StateDump.h"
#include "UnitChanges.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vg {

// Found by GoogleTest through the type's namespace.
void PrintTo(const ForecastNotice& notice, std::ostream* out) {
    *out << '"' << notice.caption << "\": \"" << notice.text << '"';
}

namespace {

using test::describe;
using test::Fixture;
using test::RecordingView;
using test::ViewEvent;
using ::testing::ElementsAre;

// Uses the same formatter as the comparison of two states, so a forecast's string and a real
// press's string are equal exactly when they tell the same changes in the same order.
std::string describe(const Forecast& forecast) {
    return test::describe(forecast.units);
}

// Keeps the notices in the order they were shown and drops the view's other events, which a
// forecast does not hold.
std::vector<ForecastNotice> noticesOf(const RecordingView& view) {
    std::vector<ForecastNotice> notices;
    for (const ViewEvent& event : view.events) {
        if (event.kind == ViewEvent::Kind::Notice) {
            notices.push_back(ForecastNotice{event.caption, event.text});
        }
    }
    return notices;
}

std::string dump(const BattleState& state) {
    return stateDump(state);
}

// Unit 1 (player, charge 4) at (2, 8) with its range marked, unit 2 (player) at (8, 10), unit 6
// (computer) far off at (11, 0); the queue 1, 2, 6, so that no computer turn follows unit 1's
// command and the real press does exactly what its command does. Unit 7 joins the computer side
// where a case places it.
Fixture smallBattle() {
    Fixture f;
    f.place(1, 2, 8, true, {.hp = 100, .attack = 50, .defense = 20, .movement = 26, .charge = 4});
    f.place(2, 8, 10, true);
    f.place(6, 11, 0, false);
    f.queue({1, 2, 6});
    // place does not count units, so the two counters are set by hand and must match the sides
    // placed above. The enemy count matters most: the victory check looks at whether it is 0.
    f.state.playersAlive = 2;
    f.state.enemiesAlive = 1;
    // Comes after place, whose position and movement it reads. Movement 26 gives a reach of 2, so
    // the 12 squares at distance 1 or 2 from (2, 8) are marked, whatever terrain or unit a case
    // puts there later.
    f.markRange(1);
    return f;
}

// Adds unit 7 with its place in the queue and in the enemy count, which Fixture::place leaves
// alone. It queues behind 1, 2 and 6, so unit 2 still follows unit 1. Call it once per fixture, as
// a second call would queue and count unit 7 twice. The returned unit lets a case set an ability
// flag on it.
Unit& placeEnemy(Fixture& f, std::int32_t x, std::int32_t y, test::UnitFigures figures = {}) {
    f.state.turnQueue.append(7);
    ++f.state.enemiesAlive;
    return f.place(7, x, y, false, figures);
}

// One row of the table: a change to smallBattle, the square then pressed, and everything the
// forecast must say about it. The row is checked twice, first against the forecast and then,
// through the forecast, against the real press.
struct Case {
    const char* name;
    std::function<void(Fixture&)> setUp;
    std::int32_t x, y;
    LeftPress press;
    // The complete list in the order shown; an empty one demands that the press is silent.
    std::vector<ForecastNotice> notices;
    // Old and new values as old>new, units separated by "; " and unchanged ones left out, so an
    // empty string means that no unit changed.
    std::string changes;
    // The unit whose turn it is afterwards: 2 when the turn passes, still 1 after a refusal, an
    // engaging move or the victory.
    std::int32_t nextUnit;
    bool won = false;
};

const std::vector<Case>& cases() {
    // The wording is fixed to U1 striking U7, the only pair that fights in the table. The plain
    // blow is attack 50 less defense 20, which gives the 30 seen in the rows.
    const auto attackNotice = [](std::int32_t damage) {
        return ForecastNotice{"Battle Ensues!",
                              "U1 attacks U7 for " + std::to_string(damage) + " points of damage!"};
    };
    // Built once, on the first call. The set-up lambdas capture nothing and act only on the
    // fixture they are given, so the rows can be used again.
    static const std::vector<Case> all = {
        {"wait", [](Fixture&) {}, 2, 8, LeftPress::Wait, {}, "U1 charge 4>5", 2},
        {"move", [](Fixture&) {}, 1, 7, LeftPress::Move, {}, "U1 x 2>1 y 8>7", 2},
        {"move next to an enemy keeps the turn",
         [](Fixture& f) { placeEnemy(f, 4, 7); },
         3,
         7,
         LeftPress::MoveEngaged,
         {},
         "U1 x 2>3 y 8>7",
         1},
        {"gift",
         [](Fixture& f) { f.unit(1).canGiveHealth = 1; },
         8,
         10,
         LeftPress::Give,
         {{"The Giving of the Health!", "U1 gave 25 HP to U2"}},
         "U1 hp 100>75; U2 hp 100>125",
         2},
        {"no gift: the turn passes silently", [](Fixture&) {}, 8, 10, LeftPress::Pass, {}, "", 2},
        {"no gift from 5 hp",
         [](Fixture& f) {
             f.unit(1).canGiveHealth = 1;
             f.unit(1).hp = 5;
         },
         8,
         10,
         LeftPress::Pass,
         {},
         "",
         2},
        {"an unmarked square is refused",
         [](Fixture&) {},
         9,
         9,
         LeftPress::NotInRange,
         {{"NO", "Out of range"}},
         "",
         1},
        {"a marked mountain is refused",
         [](Fixture& f) { f.terrain(2, 7, Terrain::Mountain); },
         2,
         7,
         LeftPress::CannotMove,
         {{"Nope", "Cannot move"}},
         "",
         1},
        {"an enemy two squares away is refused",
         [](Fixture& f) { placeEnemy(f, 4, 8); },
         4,
         8,
         LeftPress::EnemyOutOfReach,
         {{"BOO", "Out of Range!"}},
         "",
         1},
        {"attack",
         [](Fixture& f) { placeEnemy(f, 3, 8); },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30)},
         "U1 charge 4>0; U7 hp 100>70",
         2},
        {"attack from a path into the trees",
         [](Fixture& f) {
             // The same blow that does 30 on plain Grass does 33 when struck from a Path at a unit
             // among Trees. The terrain is set after smallBattle marked the range, which does not
             // matter, as marking ignores terrain.
             placeEnemy(f, 3, 8);
             f.terrain(3, 8, Terrain::Tree);
             f.terrain(2, 8, Terrain::Path);
         },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(33)},
         "U1 charge 4>0; U7 hp 100>67",
         2},
        {"Stat Sap",
         [](Fixture& f) {
             // The damage stays 30, reckoned with the defense of 20 that the defender had before
             // the sap took it to 15.
             f.unit(1).statSap = 1;
             placeEnemy(f, 3, 8);
         },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30)},
         "U1 charge 4>0; U7 hp 100>70 attack 50>45 defense 20>15 movement 26>23",
         2},
        {"Regen/Healing",
         [](Fixture& f) {
             // The healing goes past the 100 hit points the unit began with, so that figure is no
             // ceiling.
             f.unit(1).regen = 1;
             placeEnemy(f, 3, 8);
         },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30)},
         "U1 hp 100>125 charge 4>0; U7 hp 100>70",
         2},
        {"Counter Attack",
         [](Fixture& f) { placeEnemy(f, 3, 8, {.charge = 2}).counterAttack = 1; },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30),
          {"Still More Battle Ensues!", "U7 counterattacks U1 for 30 points of damage!"}},
         "U1 hp 100>70 charge 4>0; U7 hp 100>70 charge 2>0",
         2},
        {"a counter-attack leaves the attacker 1 hp, more than its notice says",
         [](Fixture& f) {
             // At charge 6 the counter-attack's 30 is doubled to 60. The notice tells the full 60,
             // while unit 1 goes only from 10 to 1.
             f.unit(1).hp = 10;
             placeEnemy(f, 3, 8, {.charge = 6}).counterAttack = 1;
         },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30),
          {"Still More Battle Ensues!", "U7 counterattacks U1 for 60 points of damage!"}},
         "U1 hp 10>1 charge 4>0; U7 hp 100>70 charge 6>0",
         2},
        {"Push Back",
         [](Fixture& f) {
             f.unit(1).pushBack = 1;
             placeEnemy(f, 3, 8);
         },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30)},
         "U1 charge 4>0; U7 hp 100>70 x 3>4",
         2},
        {"Push Back against a mountain: half the damage again, which no notice tells",
         [](Fixture& f) {
             // Unit 7 would be pushed from (3, 8) to (4, 8), away from unit 1. The mountain holds
             // it there and adds half of 30, so 100 - 30 - 15 leaves 55.
             f.unit(1).pushBack = 1;
             placeEnemy(f, 3, 8);
             f.terrain(4, 8, Terrain::Mountain);
         },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30)},
         "U1 charge 4>0; U7 hp 100>55",
         2},
        {"a kill",
         [](Fixture& f) {
             // Hit points are not held at 0: 20 - 30 is kept as -10. The push also still happens,
             // moving the dead unit from 3 to 4.
             f.unit(1).pushBack = 1;
             placeEnemy(f, 3, 8, {.hp = 20});
         },
         3,
         8,
         LeftPress::Attack,
         {attackNotice(30), {"Notice of Death", "U7 has been slaughtered!"}},
         "U1 charge 4>0; U7 hp 20>-10 x 3>4",
         2},
        {"the victory",
         [](Fixture& f) {
             // Takes unit 6 out by hand from all the places that know it: its hit points, its
             // square, the queue and the count. The count is set to 0 before placeEnemy raises it
             // to 1, so unit 7 is the last enemy and its death at exactly 0 hit points wins the
             // battle.
             f.unit(6).hp = 0;
             f.cell(11, 0).occupant = 0;
             f.state.turnQueue.removeId(6);
             f.state.enemiesAlive = 0;
             placeEnemy(f, 2, 9, {.hp = 30});
         },
         2,
         9,
         LeftPress::Attack,
         {attackNotice(30),
          {"Notice of Death", "U7 has been slaughtered!"},
          {"VICTOLY", "You've won!"}},
         "U1 charge 4>0; U7 hp 30>0",
         1,
         true},
    };
    return all;
}

// Each situation forecast, then pressed for real: the press must show exactly the forecast's
// notices and leave every unit as the forecast says, and the forecast itself must change nothing.
TEST(ForecastLeftPress, TellsExactlyWhatThePressThenDoes) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Fixture f = smallBattle();
        c.setUp(f);
        const std::string before = dump(f.state);
        const Forecast forecast = forecastLeftPress(f.state, c.x, c.y);
        // Stops the case here, since the real press below would otherwise start from a battle the
        // forecast had already altered.
        ASSERT_EQ(dump(f.state), before) << "the forecast changed the battle";

        EXPECT_EQ(forecast.press, c.press);
        EXPECT_EQ(forecast.notices, c.notices);
        EXPECT_EQ(describe(forecast), c.changes);
        EXPECT_EQ(forecast.nextUnit, c.nextUnit);
        EXPECT_EQ(forecast.won, c.won);

        // A copy from before the press, so that describe can compare the two states;
        // handleLeftClick changes f.state in place.
        const BattleState start = f.state;
        RecordingView view;
        handleLeftClick(f.state, view, squareCentre(c.x), squareCentre(c.y));
        EXPECT_EQ(noticesOf(view), forecast.notices);
        EXPECT_EQ(describe(start, f.state), describe(forecast));
        // Holds because unit 2, a player unit, follows unit 1. Were a computer unit next, the
        // press would play its turn as well and move on past the forecast's nextUnit.
        EXPECT_EQ(f.state.currentUnit, forecast.nextUnit);
        EXPECT_EQ(f.state.enemiesAlive == 0, forecast.won);
    }
}

// What an attack's numbers leave out, in the forecast: a Push Back that could not push, by what
// blocked it (a mountain, a unit, the board's edge), with its extra damage, and a counter-attack
// held at the floor of 1 hit point; none of it for a push that moved the defender or a plain blow.
TEST(ForecastLeftPress, SaysWhatAnAttacksNumbersLeaveOut) {
    // One thing that may stand behind the defender. Unit 1 strikes from the right, so the push
    // goes left, to x - 1, and extra is the damage added when that square cannot be entered.
    struct Blocked {
        const char* name;
        std::function<void(Fixture&)> setUp;
        std::int32_t enemyX, enemyY;  // unit 1 strikes from (enemyX + 1, enemyY)
        std::int32_t extra;
    };
    const std::vector<Blocked> blocks = {
        {"a mountain", [](Fixture& f) { f.terrain(2, 8, Terrain::Mountain); }, 3, 8, 15},
        {"a unit", [](Fixture& f) { f.place(8, 2, 8, false); }, 3, 8, 15},
        {"the edge", [](Fixture&) {}, 0, 8, 15},
        {"nothing: pushed", [](Fixture&) {}, 3, 8, 0},
    };
    for (const Blocked& b : blocks) {
        SCOPED_TRACE(b.name);
        Fixture f = smallBattle();
        // Frees the square smallBattle gave unit 1, because placing the unit elsewhere does not
        // clear it. Left occupied, (2, 8) would block the push in the row that expects none. It
        // must come before setUp, which may put unit 8 on this very square.
        f.cell(2, 8).occupant = 0;
        // The marks are not made again and stay those around (2, 8). The enemy squares used here,
        // (3, 8) and (0, 8), lie at distance 1 and 2 from it and so are marked; a new row needs an
        // enemy square that is marked too.
        f.place(1, b.enemyX + 1, b.enemyY, true, {.attack = 50, .defense = 20, .charge = 4});
        f.unit(1).pushBack = 1;
        b.setUp(f);
        placeEnemy(f, b.enemyX, b.enemyY);
        const Forecast forecast = forecastLeftPress(f.state, b.enemyX, b.enemyY);
        ASSERT_EQ(forecast.press, LeftPress::Attack);
        EXPECT_EQ(forecast.attack.attackerId, 1);
        EXPECT_EQ(forecast.attack.defenderId, 7);
        EXPECT_EQ(forecast.attack.pushBlockedDamage, b.extra);
        EXPECT_FALSE(forecast.attack.counterFloored);
        const UnitChange& hit = forecast.units.back();
        ASSERT_EQ(hit.after.id, 7);
        if (b.extra != 0) {
            // The blocked square is the one the push aimed at, not the defender's own: (2, 8) for
            // an enemy on (3, 8), and x = -1, off the board, for one on the edge.
            EXPECT_EQ(forecast.attack.blockedX, b.enemyX - 1);
            EXPECT_EQ(forecast.attack.blockedY, b.enemyY);
            EXPECT_EQ(hit.after.hp, 100 - 30 - b.extra);  // the blow's 30, then half of it again
        } else {
            EXPECT_EQ(hit.after.x, b.enemyX - 1);
        }
    }

    Fixture f = smallBattle();
    f.unit(1).hp = 10;
    Unit& enemy = placeEnemy(f, 3, 8, {.charge = 6});
    enemy.counterAttack = 1;
    const Forecast countered = forecastLeftPress(f.state, 3, 8);
    EXPECT_EQ(countered.attack.counterDamage, 60);  // the blow's 30, doubled at charge 6
    EXPECT_TRUE(countered.attack.counterFloored);
    EXPECT_EQ(countered.attack.pushBlockedDamage, 0);
    // The boundary of the floor: 61 - 60 leaves exactly 1 without any help, so the counter-attack
    // does not count as floored. The fixture can be used again because a forecast changes nothing.
    f.unit(1).hp = 61;
    EXPECT_FALSE(forecastLeftPress(f.state, 3, 8).attack.counterFloored);
    EXPECT_EQ(forecastLeftPress(f.state, 2, 8).attack.attackerId, 0) << "a wait is no attack";
}

// A command that hands over to the computer: the forecast ends where the computer's turns begin
// and tells nothing of them, while the press goes on to play them.
TEST(ForecastLeftPress, StopsWhereTheComputersTurnsBegin) {
    Fixture f;
    f.place(1, 2, 8, true);
    f.place(6, 3, 9, false, {.attack = 80});  // diagonal to unit 1: it steps beside it and strikes
    f.queue({1, 6});
    f.state.playersAlive = 1;
    f.state.enemiesAlive = 1;
    f.markRange(1);
    const Forecast forecast = forecastLeftPress(f.state, 2, 8);  // a wait
    EXPECT_EQ(describe(forecast), "U1 charge 0>1");
    EXPECT_TRUE(forecast.notices.empty());
    EXPECT_EQ(forecast.nextUnit, 6);
    EXPECT_THAT(forecast.struckBy, ElementsAre(6)) << "the one thing it tells of those turns";

    RecordingView view;
    handleLeftClick(f.state, view, squareCentre(2), squareCentre(8));
    EXPECT_THAT(noticesOf(view), ElementsAre(ForecastNotice{
                                     "Battle Ensues!", "U6 attacks U1 for 60 points of damage!"}));
    // The blow is 80 - 20 = 60, so 100 falls to 40. The forecast above lists only unit 1's charge
    // and leaves this loss out.
    EXPECT_EQ(f.unit(1).hp, 40);
}

// Before every press of the won battle, on every square: the forecast is what the current unit's
// command alone then does to a copy of the battle, notice for notice and unit for unit.
TEST(ForecastLeftPress, AgreesWithTheCommandOnEverySquareOfAWholeBattle) {
    BattleState battle;
    setUpScenario(battle);
    // Squares to press as (x, y), one for each turn a player unit takes. Every press builds on the
    // battle the earlier ones left, the computer's turns included, so changing one entry or any
    // rule can derail all that follow.
    const std::pair<std::int32_t, std::int32_t> walk[] = {
        {1, 9}, {0, 10}, {3, 9},  {1, 9},  {7, 10}, {2, 8}, {1, 10}, {5, 9},  {5, 10},
        {8, 8}, {2, 6},  {2, 10}, {5, 9},  {6, 9},  {6, 7}, {4, 6},  {3, 10}, {6, 8},
        {6, 9}, {5, 7},  {6, 7},  {4, 10}, {6, 7},  {7, 7}, {6, 9},  {6, 7},  {5, 10},
        {6, 7}, {7, 7},  {5, 6},  {5, 9},  {6, 6},  {5, 8}, {6, 6},  {5, 7},  {5, 7},
        {6, 8}, {6, 7},  {6, 7},  {6, 7},  {6, 7},  {6, 7}, {6, 7},  {6, 7},  {6, 7}};
    for (const auto& [wx, wy] : walk) {
        // A battle won too early would leave presses over that no longer mean anything, so the
        // walk must reach the victory with its last one.
        ASSERT_GT(battle.enemiesAlive, 0);
        for (std::int32_t x = 0; x < Board::playSize; ++x) {
            for (std::int32_t y = 0; y < Board::playSize; ++y) {
                const Forecast forecast = forecastLeftPress(battle, x, y);
                // Each square is tried on a fresh copy, so that the 144 trials do not disturb one
                // another or the battle being walked.
                BattleState after = battle;
                RecordingView view;
                // Plays the current unit's command without the computer's turns that
                // handleLeftClick adds, so it ends where the forecast does and can be compared
                // even when a computer unit is next.
                const bool won = commandCurrentUnit(after, view, x, y);
                ASSERT_EQ(forecast.notices, noticesOf(view)) << x << "," << y;
                ASSERT_EQ(describe(forecast), describe(battle, after)) << x << "," << y;
                ASSERT_EQ(forecast.won, won) << x << "," << y;
            }
        }
        RecordingView view;
        handleLeftClick(battle, view, squareCentre(wx), squareCentre(wy));
    }
    EXPECT_EQ(battle.enemiesAlive, 0);
}

TEST(StrikeReach, IsEverySquareOfThePlayAreaWithinTheWalkAndOneBlow) {
    // Hides the table's Case inside this test. The strike is movement / 10 + 1: movement 26 gives
    // 3 and 2 * 3 * 4 = 24 squares. In the corner (11, 11) a strike of 4 keeps one quarter, 2 + 3
    // + 4 + 5 = 14.
    struct Case {
        std::int32_t x, y, movement;
        std::size_t squares;
    };
    // 2n(n + 1) squares in the open for a strike of n; fewer where the play area ends.
    for (const Case& c : {Case{5, 5, 26, 24}, Case{5, 5, 10, 12}, Case{5, 6, 30, 40},
                          Case{11, 11, 30, 14}, Case{6, 0, 20, 15}}) {
        Fixture f;
        f.place(7, c.x, c.y, false, {.movement = c.movement});
        const std::vector<Square> reach = strikeReach(f.state, 7);
        EXPECT_EQ(reach.size(), c.squares) << c.x << "," << c.y << " movement " << c.movement;
        const std::int32_t strike = c.movement / 10 + 1;
        for (const Square& s : reach) {
            const std::int32_t d = std::abs(s.x - c.x) + std::abs(s.y - c.y);
            // The lower bound of 1 keeps the unit's own square out of its reach.
            EXPECT_TRUE(d >= 1 && d <= strike && s.x >= 0 && s.x < 12 && s.y >= 0 && s.y < 12)
                << s.x << "," << s.y;
        }
    }
    Fixture f;
    f.place(7, 0, 0, false, {.movement = 10});
    // ElementsAre also fixes the order: column by column, and from the top within a column.
    EXPECT_THAT(strikeReach(f.state, 7),
                ElementsAre(Square{0, 1}, Square{0, 2}, Square{1, 0}, Square{1, 1}, Square{2, 0}));
    // A unit with no hit points left threatens nothing, though it still has its square and
    // movement.
    f.unit(7).hp = 0;
    EXPECT_TRUE(strikeReach(f.state, 7).empty());
}

}  // namespace
}  // namespace vg
