#include "Forecast.h"

#include "Fixture.h"
#include "Scenario.h"
#include "ScriptReader.h"
#include "StateDump.h"
#include "UnitChanges.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vg {

// Found by GoogleTest through the type's namespace.
void PrintTo(const ReplyNotice& n, std::ostream* out) {
    *out << n.turn << ": \"" << n.notice.caption << "\": \"" << n.notice.text << '"';
}

namespace {

using test::describe;
using test::Fixture;

// The real press as the player meets it: each notice with the turn it comes in (the pressed
// unit's, then each computer-side unit's as the rules announce it), the computer's turns, and
// whether the battle closed.
class PressWatcher final : public BattleView {
public:
    explicit PressWatcher(const BattleState& state) : turn(state.currentUnit) {}

    bool showNotice(const Notice& notice) override {
        notices.push_back(ReplyNotice{turn, ForecastNotice{notice.caption, notice.text}});
        return false;
    }
    void redraw() override {}
    void close() override { closed = true; }
    void beforeEnemyTurn(std::int32_t unitId) override {
        turn = unitId;
        turns.push_back(unitId);
    }

    std::int32_t turn;
    std::vector<ReplyNotice> notices;
    std::vector<std::int32_t> turns;
    bool closed = false;
};

// Asks for the reply to a left press on (x, y), then presses there for real: the reply must change
// nothing and tell exactly what the press then does. Leaves `state` as the press leaves it and
// answers the reply.
Reply expectReplyIsThePress(BattleState& state, std::int32_t x, std::int32_t y) {
    const std::string asked = stateDump(state);
    const Reply reply = replyToLeftPress(state, x, y);
    EXPECT_EQ(stateDump(state), asked) << "asking for the reply changed the battle";

    const BattleState start = state;
    PressWatcher press(state);
    handleLeftClick(state, press, squareCentre(x), squareCentre(y));

    EXPECT_EQ(reply.press, leftPressOn(start, x, y));
    EXPECT_EQ(reply.notices, press.notices);
    EXPECT_EQ(describe(reply.units), describe(start, state));
    EXPECT_EQ(reply.won, press.closed && state.enemiesAlive == 0);
    EXPECT_EQ(reply.lost, press.closed && state.playersAlive == 0);
    EXPECT_EQ(reply.nextUnit, press.closed ? 0 : state.currentUnit);

    std::vector<std::int32_t> turns;
    for (const ReplyTurn& turn : reply.turns) {
        turns.push_back(turn.unitId);
        // A computer-side unit moves only by its own walk: one square at a time from where it
        // stood to where the press leaves it.
        const Unit& unit = state.unit(turn.unitId);
        Square at{start.unit(turn.unitId).x, start.unit(turn.unitId).y};
        for (const Square& step : turn.walk) {
            EXPECT_EQ(std::abs(step.x - at.x) + std::abs(step.y - at.y), 1) << unit.name;
            at = step;
        }
        EXPECT_EQ(at, (Square{unit.x, unit.y})) << unit.name << "'s walk ends where it stands";
        // Its blow is the first notice of its turn, and it names the target; no blow, no notice.
        std::vector<ReplyNotice> own;
        for (const ReplyNotice& n : reply.notices) {
            if (n.turn == turn.unitId) {
                own.push_back(n);
            }
        }
        if (turn.target == 0) {
            EXPECT_TRUE(own.empty()) << unit.name;
            continue;
        }
        const std::string blow =
            std::string(unit.name) + " attacks " + state.unit(turn.target).name + " for ";
        if (own.empty()) {
            ADD_FAILURE() << unit.name << " strikes without a notice";
            continue;
        }
        EXPECT_EQ(own[0].notice.caption, "Battle Ensues!");
        EXPECT_EQ(own[0].notice.text.rfind(blow, 0), 0u) << own[0].notice.text;
    }
    EXPECT_EQ(turns, press.turns);
    return reply;
}

// Every left press of the recorded battles, asked for first and then pressed; the right presses
// between them are played as they come. As the sim, the test reads nothing after the end.
TEST(ReplyToLeftPress, TellsEveryPressOfTheRecordedBattles) {
    struct Battle {
        const char* script;
        bool won;
    };
    for (const Battle& battle : {Battle{"win.script", true}, Battle{"lose.script", false}}) {
        SCOPED_TRACE(battle.script);
        BattleState state;
        setUpScenario(state);
        std::ifstream file(std::string(VG_BATTLES_DIR) + "/" + battle.script);
        ASSERT_TRUE(file);
        sim::ScriptReader script(file);
        bool ended = false;
        std::int32_t presses = 0, walks = 0, blows = 0, kills = 0;
        while (!ended) {
            const std::optional<sim::ScriptCommand> command = script.next();
            if (!command) {
                break;
            }
            if (command->kind == sim::ScriptCommand::Kind::Right) {
                PressWatcher ignored(state);
                handleRightClick(state, ignored, command->x, command->y);
                continue;
            }
            if (command->kind == sim::ScriptCommand::Kind::State) {
                continue;  // a dump for the sim's reader of the battle, no command
            }
            ASSERT_EQ(command->kind, sim::ScriptCommand::Kind::Left);
            SCOPED_TRACE("left press " + std::to_string(++presses));
            const Reply reply = expectReplyIsThePress(state, squareFromPixel(command->x),
                                                      squareFromPixel(command->y));
            ended = reply.won || reply.lost;
            for (const ReplyTurn& turn : reply.turns) {
                walks += turn.walk.empty() ? 0 : 1;
                blows += turn.target != 0 ? 1 : 0;
                kills += turn.target != 0 && turn.targetHpAfter <= 0 ? 1 : 0;
            }
        }
        ASSERT_EQ(script.error(), "");
        EXPECT_TRUE(ended);
        EXPECT_EQ(state.enemiesAlive == 0, battle.won);
        // What the battles hold for the reply to tell, so that the comparisons above are of
        // something: the computer walks, strikes and kills in both.
        EXPECT_GT(walks, 0);
        EXPECT_GT(blows, 0);
        EXPECT_GT(kills, 0);
    }
}

// Unit 1 (player, 100 hp, defense 20) at (2, 8) with its range marked and unit 2 (player) at
// (8, 10); computer-side unit 6 plays after unit 1 wherever a case places it, then unit 2.
Fixture replyBattle() {
    Fixture f;
    f.place(1, 2, 8, true, {.hp = 100, .attack = 50, .defense = 20, .movement = 26});
    f.place(2, 8, 10, true);
    f.queue({1, 6, 2});
    f.state.playersAlive = 2;
    f.state.enemiesAlive = 1;
    f.markRange(1);
    return f;
}

// A second computer-side unit, 7, whose turn comes after unit 6's.
Unit& placeSecond(Fixture& f, std::int32_t x, std::int32_t y, test::UnitFigures figures) {
    f.state.turnQueue.removeId(2);
    f.queue({7, 2});
    ++f.state.enemiesAlive;
    return f.place(7, x, y, false, figures);
}

// "U6 walks 4,8 3,8, strikes U1 100>40": each computer-side turn of the reply.
std::string describeTurns(const BattleState& state, const Reply& reply) {
    std::string text;
    for (const ReplyTurn& turn : reply.turns) {
        text += text.empty() ? "" : "; ";
        text += state.unit(turn.unitId).name;
        for (std::size_t i = 0; i < turn.walk.size(); ++i) {
            text += (i == 0 ? " walks " : " ") + std::to_string(turn.walk[i].x) + "," +
                    std::to_string(turn.walk[i].y);
        }
        if (turn.target != 0) {
            text += std::string(turn.walk.empty() ? "" : ",") + " strikes " +
                    state.unit(turn.target).name + " " + std::to_string(turn.targetHpBefore) + ">" +
                    std::to_string(turn.targetHpAfter);
        }
    }
    return text;
}

// "6: Battle Ensues!: U6 attacks U1 for 60 points of damage!"
std::vector<std::string> describeNotices(const Reply& reply) {
    std::vector<std::string> lines;
    for (const ReplyNotice& n : reply.notices) {
        lines.push_back(std::to_string(n.turn) + ": " + n.notice.caption + ": " + n.notice.text);
    }
    return lines;
}

// Where what the computer does after the press is what matters.
TEST(ReplyToLeftPress, TellsTheComputersTurnsAfterThePress) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setUp;
        std::int32_t x, y;  // unit 1's press
        std::vector<std::string> notices;
        std::string turns;
        std::string units;
        std::int32_t next;
        bool won = false;
        bool lost = false;
    };
    const auto blow = [](const char* by, const char* on, std::int32_t damage) {
        return std::string(by).substr(1) + ": Battle Ensues!: " + by + " attacks " + on + " for " +
               std::to_string(damage) + " points of damage!";
    };
    const Case cases[] = {
        {"a computer unit walks up and strikes; the next walks and reaches nobody",
         [](Fixture& f) {
             f.place(6, 5, 8, false, {.attack = 80});
             placeSecond(f, 11, 0, {.movement = 10});
         },
         2,
         8,
         {blow("U6", "U1", 60)},
         "U6 walks 4,8 3,8, strikes U1 100>40; U7 walks 10,0",
         "U1 hp 100>40 charge 0>1; U6 x 5>3; U7 x 11>10",
         2},
        {"its Push Back shoves the struck unit on",
         [](Fixture& f) { f.place(6, 5, 8, false, {.attack = 80}).pushBack = 1; },
         2,
         8,
         {blow("U6", "U1", 60)},
         "U6 walks 4,8 3,8, strikes U1 100>40",
         "U1 hp 100>40 x 2>1 charge 0>1; U6 x 5>3",
         2},
        {"its Push Back against a mountain: half the damage again, which no notice tells",
         [](Fixture& f) {
             f.place(6, 5, 8, false, {.attack = 80}).pushBack = 1;
             f.terrain(1, 8, Terrain::Mountain);
         },
         2,
         8,
         {blow("U6", "U1", 60)},
         "U6 walks 4,8 3,8, strikes U1 100>10",
         "U1 hp 100>10 charge 0>1; U6 x 5>3",
         2},
        {"a blocked column hands the steps to the rows",
         [](Fixture& f) {
             f.place(6, 4, 9, false, {.attack = 80});
             f.terrain(2, 9, Terrain::Mountain);
         },
         2,
         8,
         {blow("U6", "U1", 60)},
         "U6 walks 3,9 3,8, strikes U1 100>40",
         "U1 hp 100>40 charge 0>1; U6 x 4>3 y 9>8",
         2},
        {"a move into the reach of a computer unit",
         [](Fixture& f) { f.place(6, 6, 7, false, {.attack = 80}); },
         3,
         7,
         {blow("U6", "U1", 60)},
         "U6 walks 5,7 4,7, strikes U1 100>40",
         "U1 hp 100>40 x 2>3 y 8>7; U6 x 6>4",
         2},
        {"the player's attack, then the computer's blow in its own turn",
         [](Fixture& f) { f.place(6, 3, 8, false, {.attack = 80}); },
         3,
         8,
         {blow("U1", "U6", 30), blow("U6", "U1", 60)},
         "U6 strikes U1 100>40",
         "U1 hp 100>40; U6 hp 100>70",
         2},
        {"the struck unit counter-attacks in the computer's turn",
         [](Fixture& f) {
             f.place(6, 5, 8, false, {.attack = 80});
             f.unit(1).counterAttack = 1;
             f.unit(1).charge = 2;  // 3 after the wait: the blow back is 1.25 times the blow
         },
         2,
         8,
         {blow("U6", "U1", 60),
          "6: Still More Battle Ensues!: U1 counterattacks U6 for 75 points of damage!"},
         "U6 walks 4,8 3,8, strikes U1 100>40",
         "U1 hp 100>40 charge 2>0; U6 hp 100>25 x 5>3",
         2},
        {"a kill in the reply: the next computer unit goes for another",
         [](Fixture& f) {
             f.place(6, 5, 8, false, {.attack = 80});
             f.unit(1).hp = 50;
             placeSecond(f, 10, 10, {.attack = 70, .movement = 10});
         },
         2,
         8,
         {blow("U6", "U1", 60), "6: Notice of Death: U1 has been sprung from the mortal coil",
          blow("U7", "U2", 50)},
         "U6 walks 4,8 3,8, strikes U1 50>-10; U7 walks 9,10, strikes U2 100>50",
         "U1 hp 50>-10 charge 0>1; U2 hp 100>50; U6 x 5>3; U7 x 10>9",
         2},
        {"the reply that loses the battle",
         [](Fixture& f) {
             f.place(6, 5, 8, false, {.attack = 80});
             f.unit(1).hp = 50;
             f.state.turnQueue.removeId(2);
             f.unit(2).hp = 0;
             f.cell(8, 10).occupant = 0;
             f.state.playersAlive = 1;
         },
         2,
         8,
         {blow("U6", "U1", 60), "6: Notice of Death: U1 has been sprung from the mortal coil",
          "6: YOU LOSE: Game Over"},
         "U6 walks 4,8 3,8, strikes U1 50>-10",
         "U1 hp 50>-10 charge 0>1; U6 x 5>3",
         0,
         false,
         true},
        {"the victory: the computer plays no more",
         [](Fixture& f) { f.place(6, 3, 8, false, {.hp = 30, .attack = 80}); },
         3,
         8,
         {blow("U1", "U6", 30), "1: Notice of Death: U6 has been slaughtered!",
          "1: VICTOLY: You've won!"},
         "",
         "U6 hp 30>0",
         0,
         true},
        {"a move beside a computer unit keeps the turn: no reply yet",
         [](Fixture& f) { f.place(6, 4, 7, false, {.attack = 80}); },
         3,
         7,
         {},
         "",
         "U1 x 2>3 y 8>7",
         1},
        {"a refusal: no reply",
         [](Fixture& f) { f.place(6, 5, 8, false, {.attack = 80}); },
         9,
         9,
         {"1: NO: Out of range"},
         "",
         "",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = replyBattle();
        c.setUp(f);
        const Reply reply = expectReplyIsThePress(f.state, c.x, c.y);
        EXPECT_EQ(describeNotices(reply), c.notices);
        EXPECT_EQ(describeTurns(f.state, reply), c.turns);
        EXPECT_EQ(describe(reply.units), c.units);
        EXPECT_EQ(reply.nextUnit, c.next);
        EXPECT_EQ(reply.won, c.won);
        EXPECT_EQ(reply.lost, c.lost);
    }
}

// What the forecast tells of the computer's turns: who strikes the unit in those right after the
// press, and in no others.
TEST(ForecastLeftPress, TellsWhoStrikesTheUnitInTheComputersTurnsThatFollow) {
    struct Case {
        const char* name;
        std::function<void(Fixture&)> setUp;
        std::int32_t x, y;  // unit 1's press
        std::vector<std::int32_t> struckBy;
    };
    // Unit 7 at (3, 4), two rows above where unit 1 moves to, plays after unit 6.
    const auto second = [](Fixture& f) { placeSecond(f, 3, 4, {.attack = 80}); };
    const Case cases[] = {
        {"a move into the reach of unit 6", [](Fixture&) {}, 3, 7, {6}},
        {"a move out of it: unit 6 goes for unit 2", [](Fixture&) {}, 1, 8, {}},
        {"unit 6 strikes unit 2 instead",
         [](Fixture& f) {
             f.cell(8, 10).occupant = 0;
             f.place(2, 6, 9, true);
         },
         1,
         8,
         {}},
        {"a wait where it stands: unit 6 is too far", [](Fixture&) {}, 2, 8, {}},
        {"two strike it", second, 3, 7, {6, 7}},
        {"the first kills it: the second goes for another",
         [&](Fixture& f) {
             second(f);
             f.unit(1).hp = 50;
         },
         3,
         7,
         {6}},
        {"a player-side unit plays next: nothing is told of later turns",
         [](Fixture& f) {
             f.state.turnQueue = {};
             f.queue({1, 2, 6});
         },
         3,
         7,
         {}},
        {"a move beside unit 6 keeps the turn: the computer does not play yet",
         [](Fixture& f) {
             f.cell(6, 7).occupant = 0;
             f.place(6, 4, 7, false, {.attack = 80});
         },
         3,
         7,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f = replyBattle();
        f.place(6, 6, 7, false, {.attack = 80});
        c.setUp(f);
        EXPECT_EQ(forecastLeftPress(f.state, c.x, c.y).struckBy, c.struckBy);
    }
}

}  // namespace
}  // namespace vg
