/*
 * Checks findViolations from both sides: a battle fresh from setUpScenario must give no complaint,
 * and one spoiled in a known way must give the complaint that names the damage. The parameterized
 * cases change fields of one battle directly and pass a second, unspoiled one as the set-up to
 * compare with. The third argument says whether a press is due, which decides if a computer's unit
 * may be the current one.
 */
#include "Invariants.h"

#include "Scenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vg {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Returns a new battle by value, so a test can spoil one and keep another as its reference.
BattleState setUpBattle() {
    BattleState state;
    setUpScenario(state);
    return state;
}

TEST(Invariants, HoldForTheBattleAsSetUp) {
    const BattleState state = setUpBattle();
    EXPECT_THAT(findViolations(state, state, true), IsEmpty());
}

// One way to spoil the battle. The name becomes the test's suffix, so it must be unique and hold
// characters GoogleTest accepts; the complaint is a fragment of the expected message, not the
// whole of it.
struct Breakage {
    const char* name;
    std::function<void(BattleState&)> breakIt;
    const char* complaint;
};

class InvariantsCatch : public ::testing::TestWithParam<Breakage> {};

// Contains asks for one matching complaint among however many there are, because a single change
// can break several rules at once.
TEST_P(InvariantsCatch, EachKindOfContradiction) {
    const BattleState setUp = setUpBattle();
    BattleState state = setUpBattle();
    GetParam().breakIt(state);
    EXPECT_THAT(findViolations(state, setUp, true), Contains(HasSubstr(GetParam().complaint)));
}

// A unit that moved without its square's occupant following, and the like.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvariantsCatch,
    ::testing::Values(
        Breakage{"strayOccupant", [](BattleState& s) { s.board.cell(5, 5).occupant = 3; },
                 "(5, 5) holds 3"},
        Breakage{"occupantOffThePlayArea",
                 [](BattleState& s) { s.board.cell(20, 20).occupant = 7; }, "(20, 20) holds 7"},
        Breakage{"squareNotUpdated",
                 [](BattleState& s) {
                     // Unit 2 starts on (1, 10). Its anchor moves along with y, from 640 to 580,
                     // so the anchors still agree and the fault lies in the squares: (1, 10) still
                     // holds 2 and (1, 9) holds nobody.
                     s.unit(2).y = 9;
                     s.unit(2).anchorY = anchorOf(9);
                 },
                 "unit 2 at (1, 9) is not its square's occupant"},
        Breakage{"anchorsStale", [](BattleState& s) { s.unit(9).anchorX += 60; },
                 "unit 9's anchors"},
        Breakage{"anchorYStale", [](BattleState& s) { s.unit(4).anchorY -= 60; },
                 "unit 4's anchors (220, 580) do not match its square (3, 10)"},
        Breakage{"deadStillQueued",
                 [](BattleState& s) {
                     // A death carried out except for the queue: no hp, the square (9, 0) emptied
                     // and the enemies counted down from 8 to 7. Leaving out one of these would
                     // bring in other contradictions.
                     s.unit(8).hp = 0;
                     s.board.cell(9, 0).occupant = 0;
                     --s.enemiesAlive;
                 },
                 "dead unit 8 is still in the turn queue"},
        Breakage{"livingNotQueued", [](BattleState& s) { s.turnQueue.removeId(4); },
                 "unit 4 stands 0 times"},
        Breakage{"queuedTwice", [](BattleState& s) { s.turnQueue.append(6); },
                 "unit 6 stands 2 times"},
        Breakage{"strangeId", [](BattleState& s) { s.turnQueue.append(14); },
                 "holds 14, not a unit id"},
        // Slot 0 is no unit's, and a negative id must not be used to index anything.
        Breakage{"zeroId", [](BattleState& s) { s.turnQueue.append(0); }, "holds 0, not a unit id"},
        Breakage{"negativeId", [](BattleState& s) { s.turnQueue.append(-1); },
                 "holds -1, not a unit id"},
        Breakage{"playerCount", [](BattleState& s) { s.playersAlive = 4; },
                 "playersAlive is 4 but 5"},
        Breakage{"enemyCount", [](BattleState& s) { s.enemiesAlive = 9; },
                 "enemiesAlive is 9 but 8"},
        Breakage{"currentNotFront", [](BattleState& s) { s.currentUnit = 2; },
                 "currentUnit 2 is not the queue's front 1"},
        Breakage{"computerToAct",
                 [](BattleState& s) {
                     s.turnQueue.removeId(6);
                     // The new queue holds each of the 13 ids once with 6 at its front, so the
                     // queue itself is in order.
                     s.turnQueue = [] {
                         TurnQueue q;
                         for (std::int32_t id : {6, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13}) {
                             q.append(id);
                         }
                         return q;
                     }();
                     // Matches the new front, which leaves the side of unit 6 as the thing to
                     // complain about.
                     s.currentUnit = 6;
                 },
                 "currentUnit 6 is not a living player-side unit"},
        Breakage{"terrainChanged",
                 [](BattleState& s) { s.board.cell(0, 0).terrain = Terrain::Grass; },
                 "changed at (0, 0)"},
        Breakage{"passableChanged", [](BattleState& s) { s.board.cell(24, 24).passable = 0; },
                 "changed at (24, 24)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Invariants, AComputerUnitMayActWhenNoPressIsDue) {
    const BattleState setUp = setUpBattle();
    BattleState state = setUpBattle();
    // Five turns of the queue bring unit 6 to the front: 1 to 5 end up behind 13. The front is
    // appended before it is popped, while it can still be read.
    for (int i = 0; i < 5; ++i) {
        state.turnQueue.append(state.turnQueue.front());
        state.turnQueue.popFront();
    }
    state.currentUnit = 6;
    EXPECT_THAT(findViolations(state, setUp, false), IsEmpty());
    // ElementsAre with one matcher demands exactly one complaint, so the same state differs by
    // this rule alone when a press is due.
    EXPECT_THAT(findViolations(state, setUp, true), ElementsAre(HasSubstr("currentUnit 6")));
}

}  // namespace
}  // namespace vg
