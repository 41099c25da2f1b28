/*
 * Checks what one call to resolveAttack does to two units, their squares and the events a view
 * receives, together with the helpers for scaling damage and for adjacency. A test builds a small
 * battle in a Fixture, sets skill flags where it needs them, runs the attack against a
 * RecordingView and compares hp, stats, positions and event order. The effects are expected in the
 * order redraw, damage with its notice, stat sap, regen, counterattack, push back. Tables of cases
 * drive the parameterized suites, and each case starts from a fresh battle.
 */
#include "Combat.h"

#include "Fixture.h"
#include "RecordingView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace vg {
namespace {

using test::Fixture;
using test::noticeEvent;
using test::RecordingView;
using test::redrawEvent;
using ::testing::ElementsAre;

std::string attackText(const char* a, const char* d, int damage) {
    return std::string(a) + " attacks " + d + " for " + std::to_string(damage) +
           " points of damage!";
}

std::string counterText(const char* d, const char* a, int damage) {
    return std::string(d) + " counterattacks " + a + " for " + std::to_string(damage) +
           " points of damage!";
}

// Attacker 1 at (4, 4) hits defender 6 beside it at (5, 4), and again below it at (4, 5): each
// ground must be read from its own unit's column and row.
struct DamageCase {
    // Becomes part of the test's name through the generator after the table, so it must be unique
    // and hold only letters, digits and underscores.
    const char* name;
    std::int32_t attack, defense;
    Terrain defenderGround, attackerGround;
    // May be negative: when defense exceeds attack the blow adds hp, so 30 - 35 = -5 takes the
    // defender from 100 to 105, and the notice prints the minus sign too.
    std::int32_t damage;
};

class AttackDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(AttackDamage, WeighsDefenderGroundThenAttackerGround) {
    const DamageCase& c = GetParam();
    for (const auto& [defenderX, defenderY] : {std::pair{5, 4}, std::pair{4, 5}}) {
        SCOPED_TRACE("defender at (" + std::to_string(defenderX) + ", " +
                     std::to_string(defenderY) + ")");
        // Built inside the loop because the first blow has already changed the defender's hp, and
        // the second must start from 100 again.
        Fixture f;
        f.place(1, 4, 4, true, {.attack = c.attack});
        f.place(6, defenderX, defenderY, false, {.hp = 100, .defense = c.defense});
        f.terrain(4, 4, c.attackerGround);
        f.terrain(defenderX, defenderY, c.defenderGround);
        RecordingView view;

        EXPECT_EQ(resolveAttack(f.state, view, 1, 6), 6);
        EXPECT_EQ(f.unit(6).hp, 100 - c.damage);
        EXPECT_THAT(view.events,
                    ElementsAre(redrawEvent(),
                                noticeEvent("Battle Ensues!", attackText("U1", "U6", c.damage))));
        EXPECT_EQ(f.unit(1).hp, 100);
    }
}

// The defender's ground is applied first, then the attacker's, and each product is cut to a whole
// number before the next. Tree multiplies by 0.75 and Path by 1.5 for either unit: with both on
// Tree 30 becomes 22 and then 16, with both on Path 45 and then 67. Grass, Mountain, Water and
// Bridge leave the figure alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackDamage,
    ::testing::Values(
        DamageCase{"plain", 50, 20, Terrain::Grass, Terrain::Grass, 30},
        DamageCase{"negativeHeals", 30, 35, Terrain::Grass, Terrain::Grass, -5},
        DamageCase{"negativeOnTreeTruncatesTowardZero", 30, 35, Terrain::Tree, Terrain::Grass, -3},
        DamageCase{"negativeOnPath", 30, 35, Terrain::Path, Terrain::Grass, -7},
        DamageCase{"bothOnTree", 50, 20, Terrain::Tree, Terrain::Tree, 16},
        // 13 -> 9 (defender on Tree) -> 13 (attacker on Path); the other order would give 14.
        DamageCase{"treeThenPath", 33, 20, Terrain::Tree, Terrain::Path, 13},
        DamageCase{"pathThenTree", 33, 20, Terrain::Path, Terrain::Tree, 14},
        DamageCase{"bothOnPath", 50, 20, Terrain::Path, Terrain::Path, 67},
        DamageCase{"mountainAndWaterAreNeutral", 50, 20, Terrain::Mountain, Terrain::Water, 30},
        DamageCase{"bridgeIsNeutral", 50, 20, Terrain::Bridge, Terrain::Bridge, 30},
        DamageCase{"zero", 20, 20, Terrain::Path, Terrain::Path, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Defender 3 (Counter Attack) at (5, 4) answers attacker 6 at (4, 4); damage 50 - 30 = 20 unless
// the case says otherwise.
struct CounterCase {
    const char* name;
    std::int32_t charge;
    std::int32_t defense;
    // Hp the attacker loses: the damage just dealt times 0.5, plus 0.25 for each charge up to a
    // factor of 2, cut toward zero.
    std::int32_t counter;
};

class CounterAttack : public ::testing::TestWithParam<CounterCase> {};

TEST_P(CounterAttack, ScalesByChargeAndSpendsIt) {
    const CounterCase& c = GetParam();
    Fixture f;
    f.place(6, 4, 4, false, {.hp = 100});
    f.place(3, 5, 4, true, {.defense = c.defense, .charge = c.charge}).counterAttack = 1;
    RecordingView view;

    resolveAttack(f.state, view, 6, 3);
    const int damage = 50 - c.defense;
    EXPECT_EQ(f.unit(6).hp, 100 - c.counter);
    EXPECT_EQ(f.unit(3).charge, 0);
    EXPECT_THAT(
        view.events,
        ElementsAre(redrawEvent(), noticeEvent("Battle Ensues!", attackText("U6", "U3", damage)),
                    noticeEvent("Still More Battle Ensues!", counterText("U3", "U6", c.counter))));
}

// At charge 1, 15 damage gives 11.25 and so 11. Charges 6 and 7 both double 20 to 40. In the last
// case 50 - 55 = -5 halves to -2.5 and is cut to -2, so the attacker gains 2 hp.
INSTANTIATE_TEST_SUITE_P(
    Cases, CounterAttack,
    ::testing::Values(CounterCase{"charge0Halves", 0, 30, 10}, CounterCase{"charge1", 1, 30, 15},
                      CounterCase{"charge1Truncates", 1, 35, 11},
                      CounterCase{"charge2Exact", 2, 30, 20}, CounterCase{"charge3", 3, 30, 25},
                      CounterCase{"charge4", 4, 30, 30}, CounterCase{"charge5", 5, 30, 35},
                      CounterCase{"charge6Doubles", 6, 30, 40},
                      CounterCase{"charge7Doubles", 7, 30, 40},
                      CounterCase{"negativeHealsAttacker", 0, 55, -2}),
    [](const auto& info) { return std::string(info.param.name); });

// Parameterized cases are registered under the prefix Cases/, so plain tests can share the suite
// name. Damage 80 - 20 = 60 takes the defender from 10 to -50, yet it answers with half of that,
// 30, at charge 0.
TEST(CounterAttack, AKilledDefenderStillStrikesBack) {
    Fixture f;
    f.place(6, 4, 4, false, {.hp = 100, .attack = 80});
    f.place(3, 5, 4, true, {.hp = 10, .defense = 20}).counterAttack = 1;
    RecordingView view;
    resolveAttack(f.state, view, 6, 3);
    EXPECT_EQ(f.unit(3).hp, -50);
    EXPECT_EQ(f.unit(6).hp, 70);
    EXPECT_THAT(view.events,
                ElementsAre(redrawEvent(),
                            noticeEvent("Battle Ensues!", attackText("U6", "U3", 60)),
                            noticeEvent("Still More Battle Ensues!", counterText("U3", "U6", 30))));
    EXPECT_EQ(f.cell(5, 4).occupant, 3);  // the attack never removes a unit
}

TEST(CounterAttack, NeverKillsTheAttacker) {
    // Hp 80 is the boundary: the counter leaves exactly 0, which the floor must raise to 1 just
    // like the negative results.
    for (std::int32_t hp : {80, 70, 61, 1}) {  // left at 0, -10, -19 and -79
        Fixture f;
        f.place(6, 4, 4, false, {.hp = hp});
        f.place(3, 5, 4, true, {.defense = 10, .charge = 6}).counterAttack = 1;  // counter 80
        RecordingView view;
        resolveAttack(f.state, view, 6, 3);
        EXPECT_EQ(f.unit(6).hp, 1) << "from hp " << hp;
    }
}

struct SapCase {
    const char* name;
    std::int32_t attack, defense, movement;
    std::int32_t attackAfter, defenseAfter, movementAfter;
};

class StatSap : public ::testing::TestWithParam<SapCase> {};

TEST_P(StatSap, LowersTheDefenderWithinItsBounds) {
    const SapCase& c = GetParam();
    Fixture f;
    f.place(5, 4, 4, true, {.attack = 40}).statSap = 1;
    f.place(7, 4, 5, false, {.attack = c.attack, .defense = c.defense, .movement = c.movement});
    RecordingView view;
    resolveAttack(f.state, view, 5, 7);
    EXPECT_EQ(f.unit(7).attack, c.attackAfter);
    EXPECT_EQ(f.unit(7).defense, c.defenseAfter);
    EXPECT_EQ(f.unit(7).movement, c.movementAfter);
    // In the first case this is 100 - (40 - 20) = 80; sapping first would have used defense 15 and
    // left 75.
    EXPECT_EQ(f.unit(7).hp, 100 - (40 - c.defense));  // damage uses the defense before the sap
}

// The sap takes 5 from attack, 5 from defense and 3 from movement, stopping at 0, 0 and 10. The
// movement bound is a plain minimum, so a unit that began at 8 ends higher than before.
INSTANTIATE_TEST_SUITE_P(Cases, StatSap,
                         ::testing::Values(SapCase{"ordinary", 50, 20, 26, 45, 15, 23},
                                           SapCase{"clampsAtZeroAndOneSquare", 3, 4, 12, 0, 0, 10},
                                           SapCase{"exactlyToTheBounds", 5, 5, 13, 0, 0, 10},
                                           SapCase{"movement30", 50, 20, 30, 45, 15, 27},
                                           SapCase{"movementBelowTenIsRaised", 50, 20, 8, 45, 15,
                                                   10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Regen, HealsByHalfTheAttackersOwnAttackWithoutLimit) {
    struct Case {
        std::int32_t attack, defense, gain;
    };
    // 45 / 2 is cut to 22. In the third case defense 90 makes the blow give the defender 50 hp,
    // and the attacker still gains 20: the gain depends on its attack, not on the damage dealt.
    for (const Case& c : {Case{40, 25, 20}, Case{45, 25, 22}, Case{40, 90, 20}}) {
        Fixture f;
        f.place(4, 4, 4, true, {.hp = 100, .attack = c.attack}).regen = 1;
        f.place(8, 5, 4, false, {.defense = c.defense});
        RecordingView view;
        resolveAttack(f.state, view, 4, 8);
        EXPECT_EQ(f.unit(4).hp, 100 + c.gain) << "attack " << c.attack;
    }
}

// Attacker 1 (Push Back) at (5, 5); defender 6 next to it; damage 50 - 25 = 25.
struct PushCase {
    const char* name;
    std::int32_t attackerX, attackerY, defenderX, defenderY;
    enum class Block { None, Mountain, Water, Unit } block;
    std::int32_t endX, endY;  // where the defender ends
    std::int32_t hp;          // the defender's hp afterwards
};

class PushBack : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushBack, MovesTheDefenderOnOrChargesHalfTheDamage) {
    const PushCase& c = GetParam();
    Fixture f;
    f.place(1, c.attackerX, c.attackerY, true).pushBack = 1;
    f.place(6, c.defenderX, c.defenderY, false, {.defense = 25});
    // One more step along the line from attacker to defender: (5, 5) against (6, 5) gives (7, 5).
    // At the storage's edge it becomes -1 or 25, but those cases use None, so the switch does not
    // touch such a square.
    const std::int32_t toX = c.defenderX + (c.defenderX - c.attackerX);
    const std::int32_t toY = c.defenderY + (c.defenderY - c.attackerY);
    switch (c.block) {
    case PushCase::Block::None:
        break;
    case PushCase::Block::Mountain:
        f.terrain(toX, toY, Terrain::Mountain);
        break;
    case PushCase::Block::Water:
        f.terrain(toX, toY, Terrain::Water);
        break;
    case PushCase::Block::Unit:
        f.place(7, toX, toY, false);
        break;
    }
    RecordingView view;

    resolveAttack(f.state, view, 1, 6);
    const Unit& d = f.unit(6);
    EXPECT_EQ(d.x, c.endX);
    EXPECT_EQ(d.y, c.endY);
    // The anchor has to follow the square: column 7 gives 7 * 60 + 40 = 460. A push that changed
    // only x and y would leave it behind.
    EXPECT_EQ(d.anchorX, c.endX * 60 + 40);
    EXPECT_EQ(d.anchorY, c.endY * 60 + 40);
    EXPECT_EQ(d.hp, c.hp);
    EXPECT_EQ(f.cell(c.endX, c.endY).occupant, 6);
    if (c.endX != c.defenderX || c.endY != c.defenderY) {
        EXPECT_EQ(f.cell(c.defenderX, c.defenderY).occupant, 0);
    }
    if (c.block == PushCase::Block::Unit) {
        EXPECT_EQ(f.cell(toX, toY).occupant, 7);
    }
    EXPECT_EQ(view.events.size(), 2u);  // the extra damage is silent
}

using B = PushCase::Block;
// A push onto an open square costs nothing beyond the 25 damage, leaving 75. A blocked one adds
// half of it, 12.5 cut to 12, leaving 63. The storage runs from 0 to 24 both ways, so a defender
// at 24 is blocked while one at 11 still moves to 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, PushBack,
    ::testing::Values(PushCase{"right", 5, 5, 6, 5, B::None, 7, 5, 75},
                      PushCase{"left", 5, 5, 4, 5, B::None, 3, 5, 75},
                      PushCase{"down", 5, 5, 5, 6, B::None, 5, 7, 75},
                      PushCase{"up", 5, 5, 5, 4, B::None, 5, 3, 75},
                      PushCase{"mountain", 5, 5, 6, 5, B::Mountain, 6, 5, 63},
                      PushCase{"water", 5, 5, 5, 6, B::Water, 5, 6, 63},
                      PushCase{"occupied", 5, 5, 4, 5, B::Unit, 4, 5, 63},
                      // Columns and rows past 11 exist in the storage: the push lands there.
                      PushCase{"offPlayAreaRight", 10, 3, 11, 3, B::None, 12, 3, 75},
                      PushCase{"offPlayAreaDown", 3, 10, 3, 11, B::None, 3, 12, 75},
                      // Past the storage's edge there is no square: blocked.
                      PushCase{"offStorageLeft", 1, 3, 0, 3, B::None, 0, 3, 63},
                      PushCase{"offStorageUp", 3, 1, 3, 0, B::None, 3, 0, 63},
                      PushCase{"offStorageRight", 23, 3, 24, 3, B::None, 24, 3, 63},
                      PushCase{"offStorageDown", 3, 23, 3, 24, B::None, 3, 24, 63}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage 90 - 20 = 70 leaves hp at -50, and the unit is still pushed and still holds a square.
// Taking the dead off the board is left to the calling code.
TEST(PushBack, MovesADefenderTheBlowHasKilled) {
    Fixture f;
    f.place(1, 5, 5, true, {.attack = 90}).pushBack = 1;
    f.place(6, 6, 5, false, {.hp = 20});
    RecordingView view;
    resolveAttack(f.state, view, 1, 6);
    EXPECT_EQ(f.unit(6).hp, -50);
    EXPECT_EQ(f.unit(6).x, 7);
    EXPECT_EQ(f.cell(7, 5).occupant, 6);
}

TEST(PushBack, IgnoresPassableOnlyThroughTheFlagNotTheTerrainOrMarks) {
    Fixture f;
    f.place(1, 5, 5, true).pushBack = 1;
    f.place(6, 6, 5, false, {.defense = 25});
    // Written straight into the cell because the fixture's terrain helper also makes a Mountain
    // square impassable, which would block the push.
    f.cell(7, 5).terrain = Terrain::Mountain;  // a Mountain code on a passable square
    f.cell(7, 5).inRange = 1;
    RecordingView view;
    resolveAttack(f.state, view, 1, 6);
    EXPECT_EQ(f.unit(6).x, 7);
}

TEST(Attack, SkillsComeInTheirOrderAndLeaveTurnsAndCountersAlone) {
    Fixture f;
    // Attacker with every attacking skill against a counter-attacking defender blocked by a wall.
    Unit& a = f.place(1, 5, 5, true, {.hp = 50, .attack = 60});
    a.statSap = a.regen = a.pushBack = 1;
    f.place(6, 6, 5, false, {.hp = 100, .defense = 20, .charge = 2}).counterAttack = 1;
    f.terrain(7, 5, Terrain::Mountain);
    f.queue({1, 6});
    RecordingView view;

    resolveAttack(f.state, view, 1, 6);
    // damage 40; sap leaves defense 15; regen +30 -> 80; counter 40 -> 40; push blocked: +20.
    EXPECT_EQ(f.unit(6).hp, 100 - 40 - 20);
    EXPECT_EQ(f.unit(6).defense, 15);
    EXPECT_EQ(f.unit(1).hp, 40);
    EXPECT_THAT(view.events,
                ElementsAre(redrawEvent(),
                            noticeEvent("Battle Ensues!", attackText("U1", "U6", 40)),
                            noticeEvent("Still More Battle Ensues!", counterText("U6", "U1", 40))));
    // resolveAttack must not pass the turn, shorten the queue or lower the counts; the command
    // code does that after it returns.
    EXPECT_EQ(f.state.currentUnit, 1);
    EXPECT_EQ(f.state.playersAlive, 5);
    EXPECT_EQ(f.state.enemiesAlive, 8);
    EXPECT_THAT(f.state.turnQueue.ids(), ElementsAre(1, 6));
    EXPECT_STREQ(f.state.messageBuffer.data(), counterText("U6", "U1", 40).c_str());
}

TEST(Attack, CounterFloorComesAfterRegen) {
    // Regen raises hp before the counter; the floor of 1 applies to what the counter leaves.
    Fixture f;
    f.place(4, 4, 4, true, {.hp = 5, .attack = 40}).regen = 1;
    // Damage 40 - 0 = 40 doubles to 80 at charge 6. Were the counter to come first, the floor
    // would leave 1 and regen would lift it to 21, so the expected 1 tells the two orders apart.
    f.place(3, 5, 4, false, {.defense = 0, .charge = 6}).counterAttack = 1;
    RecordingView view;
    resolveAttack(f.state, view, 4, 3);
    EXPECT_EQ(f.unit(4).hp, 1);  // 5 + 20 - 80, floored
}

// Adjacent means exactly one square away along one axis. Diagonals, two squares in a line and a
// shared square all fail, and swapping the two units must not change the answer.
TEST(IsAdjacent, OnlyTheFourOrthogonalNeighbours) {
    struct Case {
        std::int32_t x, y;
        bool adjacent;
    };
    for (const Case& c :
         {Case{6, 5, true}, Case{4, 5, true}, Case{5, 6, true}, Case{5, 4, true}, Case{6, 6, false},
          Case{4, 4, false}, Case{7, 5, false}, Case{5, 3, false}, Case{5, 5, false}}) {
        Fixture f;
        f.place(1, 5, 5, true);
        Unit& other = f.place(6, 9, 9, false);
        other.x = c.x;  // coordinates only: the board is not consulted
        other.y = c.y;
        EXPECT_EQ(isAdjacent(f.state, 1, 6), c.adjacent) << c.x << "," << c.y;
        EXPECT_EQ(isAdjacent(f.state, 6, 1), c.adjacent) << c.x << "," << c.y;
    }
    Fixture f;
    f.place(1, 5, 5, true);
    EXPECT_FALSE(isAdjacent(f.state, 1, 1));
}

// Cutting toward zero differs from rounding down for negative values: -5 * 0.75 = -3.75 becomes
// -3, not -4.
TEST(Scale, TruncatesTowardZeroAfterEachFactor) {
    EXPECT_EQ(scaleBy(21, 0.5), 10);
    EXPECT_EQ(scaleBy(-5, 0.75), -3);
    EXPECT_EQ(scaleBy(-5, 1.5), -7);
    EXPECT_EQ(counterDamage(-3, 6), -6);
    EXPECT_EQ(applyTerrain(13, Terrain::Tree), 9);
    // Terrain code 9 has no factor, so the damage passes through unchanged.
    EXPECT_EQ(applyTerrain(13, static_cast<Terrain>(9)), 13);
}

}  // namespace
}  // namespace vg
