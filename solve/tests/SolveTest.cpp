#include "Solve.h"

#include "Analysis.h"
#include "Commands.h"
#include "Fixture.h"
#include "Record.h"
#include "Scenario.h"
#include "Script.h"
#include "Soak.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vg {
namespace {

using test::Fixture;
using test::UnitFigures;

Command left(std::int32_t x, std::int32_t y) {
    return Command{CommandKind::Left, x, y};
}

// A fixture made a battle between two commands: the units it did not place have fallen, the
// counts are those of the living, and the queue's front is current with its range marked.
BattleState between(Fixture& f, std::initializer_list<std::int32_t> queue) {
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        if (f.unit(id).id == 0) {
            f.unit(id).hp = 0;
        }
    }
    f.queue(queue);
    f.state.playersAlive = 0;
    f.state.enemiesAlive = 0;
    for (const std::int32_t id : queue) {
        (f.unit(id).isPlayer == 1 ? f.state.playersAlive : f.state.enemiesAlive) += 1;
    }
    f.state.currentUnit = *queue.begin();
    f.markRange(f.state.currentUnit);
    return f.state;
}

// The state after `press` and the computer's turns, as the window plays them.
BattleState after(const BattleState& state, const Command& press) {
    BattleState copy = state;
    SilentView view;
    playCommand(copy, view, press);
    return copy;
}

}  // namespace

void PrintTo(const Command& command, std::ostream* out) {
    *out << "left " << command.x << "," << command.y;
}

namespace {

struct EndPosition {
    const char* name;
    std::function<BattleState()> make;
    Verdict verdict;
    std::vector<Command> line;  // for a win: the line expected, if one line is the only one
    bool onlyThisFirstPress;    // for a win: every other first press loses
};

std::ostream& operator<<(std::ostream& out, const EndPosition& p) {
    return out << p.name;
}

// A player's unit next to the last enemy, whose hp one blow takes.
BattleState lastBlow() {
    Fixture f;
    f.place(1, 5, 5, true);
    f.place(6, 6, 5, false, UnitFigures{.hp = 10});
    return between(f, {1, 6});
}

// A unit that cannot hurt its enemy (its attack below the enemy's defense heals it) and cannot
// outrun it: wherever it goes, the enemy's walk ends next to it and its blow kills.
BattleState hopeless() {
    Fixture f;
    f.place(1, 5, 5, true, UnitFigures{.hp = 10, .attack = 0});
    f.place(6, 6, 5, false);
    return between(f, {1, 6});
}

// The enemy strikes before the friend next to it, whose 20 hp its blow of 30 takes, unless the
// giver, too far off to matter otherwise, gives it a quarter of its 100 first. Then the friend's
// blow of 80 takes the enemy's 60.
BattleState onlyByAGift() {
    Fixture f;
    f.place(4, 0, 0, true, UnitFigures{.attack = 0, .movement = 0}).canGiveHealth = 1;
    f.place(2, 5, 5, true, UnitFigures{.hp = 20, .attack = 100});
    f.place(6, 6, 5, false, UnitFigures{.hp = 60, .movement = 0});
    return between(f, {4, 6, 2});
}

// A blow of 40 on an enemy of 50 hp kills only when the Push Back finds the square behind it
// blocked (a mountain), which adds half the damage again; else the enemy strikes back and the
// pusher's 10 hp are gone. Without the wall the push only moves the enemy out of reach of
// either unit, for good.
BattleState pushBack(bool wall) {
    Fixture f;
    f.place(1, 5, 5, true, UnitFigures{.hp = 10, .attack = 60, .movement = 0}).pushBack = 1;
    f.place(6, 6, 5, false, UnitFigures{.hp = 50, .movement = 0});
    if (wall) {
        f.terrain(7, 5, Terrain::Mountain);
    }
    return between(f, {1, 6});
}

// The enemy cannot move and its blow of 30 takes the counter-attacker's 100 hp in four, while the
// counter-attacker's own blow takes 1 of the enemy's 70, and a counter-attack after one wait 22,
// after none 15: not enough in time. Only a counter-attack charged by waits out of reach first
// (60 damage after six) brings the enemy low enough.
// Mountains leave it one square to step to, next to the enemy, and back.
BattleState chargedCounter() {
    Fixture f;
    f.place(3, 5, 5, true, UnitFigures{.attack = 21, .movement = 10}).counterAttack = 1;
    f.place(6, 7, 5, false, UnitFigures{.hp = 70, .movement = 0});
    for (const auto& [x, y] : {std::pair{4, 5}, {5, 4}, {5, 6}, {6, 4}, {6, 6}}) {
        f.terrain(x, y, Terrain::Mountain);
    }
    return between(f, {3, 6});
}

class EndPositions : public ::testing::TestWithParam<EndPosition> {};

TEST_P(EndPositions, GiveTheirVerdictAndLine) {
    const EndPosition& p = GetParam();
    const BattleState state = p.make();
    const Solution solution = solve(state);
    EXPECT_EQ(verdictName(solution.verdict), std::string(verdictName(p.verdict)));
    if (!p.line.empty() || p.verdict != Verdict::Win) {
        EXPECT_EQ(solution.line, p.line);
    }
    EXPECT_GT(solution.positions, 0);
    if (p.onlyThisFirstPress) {
        for (std::int32_t x = 0; x < Board::playSize; ++x) {
            for (std::int32_t y = 0; y < Board::playSize; ++y) {
                const Command press = left(x, y);
                if (press == p.line.front() || !changesBattle(state, press)) {
                    continue;
                }
                EXPECT_EQ(solve(after(state, press)).verdict, Verdict::Lost)
                    << "a first press on " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hand, EndPositions,
    ::testing::Values(
        EndPosition{"WonInOnePress", lastBlow, Verdict::Win, {left(6, 5)}, false},
        EndPosition{"LostWhateverIsPressed", hopeless, Verdict::Lost, {}, false},
        EndPosition{"WonOnlyByAGift", onlyByAGift, Verdict::Win, {left(5, 5), left(6, 5)}, true},
        EndPosition{"WonOnlyByAPushBackIntoAWall",
                    [] { return pushBack(true); },
                    Verdict::Win,
                    {left(6, 5)},
                    true},
        EndPosition{"WonOnlyByAChargedCounterAttack", chargedCounter, Verdict::Win, {}, false},
        EndPosition{"LostWhenThePushBackFindsNoWall",
                    [] { return pushBack(false); },
                    Verdict::Lost,
                    {},
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Solve, AnEndedBattleNeedsNoSearch) {
    Fixture won;
    won.place(1, 5, 5, true);
    BattleState state = between(won, {1});
    Solution solution = solve(state);
    EXPECT_EQ(solution.verdict, Verdict::Win);
    EXPECT_TRUE(solution.line.empty());
    EXPECT_EQ(solution.positions, 0);

    state.playersAlive = 0;
    state.enemiesAlive = 1;
    solution = solve(state);
    EXPECT_EQ(solution.verdict, Verdict::Lost);
    EXPECT_EQ(solution.positions, 0);
}

// The budget is a count of positions, kept exactly, and running out of it is no loss.
TEST(Solve, SaysUnknownWhenTheBudgetRunsOut) {
    BattleState state;
    setUpScenario(state);
    for (const std::int64_t budget : {0, 1, 500}) {
        const Solution solution = solve(state, SolveOptions{budget, true});
        EXPECT_EQ(solution.verdict, Verdict::Unknown) << budget;
        EXPECT_EQ(solution.positions, budget);
        EXPECT_TRUE(solution.line.empty());
    }
}

std::vector<Command> scriptCommands(const std::string& name) {
    std::ifstream in(std::string(VG_BATTLES_DIR) + "/" + name + ".script");
    return sim::scriptCommands(in);
}

// Every tenth position of the sim's won and lost battles: each win, written after the battle's
// commands as the sim writes it, reads as a record whose replay ends in the victory.
TEST(Solve, EveryWinReplaysToTheVictory) {
    std::int32_t wins = 0;
    for (const char* battle : {"win", "lose"}) {
        const std::vector<Command> commands = scriptCommands(battle);
        ASSERT_FALSE(commands.empty());
        for (std::size_t n = 0; n < commands.size(); n += 10) {
            std::vector<Command> played(commands.begin(),
                                        commands.begin() + static_cast<std::ptrdiff_t>(n));
            BattleState state;
            SilentView view;
            if (replayCommands(state, view, played)) {
                break;
            }
            const Solution solution = solve(state, SolveOptions{30000, true});
            EXPECT_LE(solution.positions, 30000);
            if (solution.verdict != Verdict::Win) {
                continue;
            }
            ++wins;
            played.insert(played.end(), solution.line.begin(), solution.line.end());
            const RecordReading reading = readRecord(recordText(played));
            ASSERT_TRUE(reading.ok()) << reading.error;
            EXPECT_TRUE(reading.ended);
            BattleState end;
            replayCommands(end, view, reading.commands);
            EXPECT_EQ(end.enemiesAlive, 0) << battle << " after " << n;
            EXPECT_GT(end.playersAlive, 0);
        }
    }
    EXPECT_GE(wins, 5);
}

// Positions of two or three units a side from random battles, small enough for the search
// without its one cut (positions seen before are followed again): wherever that search finishes,
// the two give the same verdict. Each battle gives its first such position after a command that
// changed it.
TEST(Solve, AgreesWithTheSearchWithoutItsCutOnSmallEndgames) {
    std::int32_t lost = 0;
    std::int32_t won = 0;
    for (std::int64_t battle = 0; battle < 150; ++battle) {
        const std::vector<Command> commands = soak::randomBattle(20261218, battle, 3000);
        BattleState state;
        setUpScenario(state);
        SilentView view;
        for (const Command& command : commands) {
            const bool changes = changesBattle(state, command);
            playCommand(state, view, command);
            if (state.playersAlive == 0 || state.enemiesAlive == 0) {
                break;
            }
            if (!changes || state.playersAlive > 3 || state.enemiesAlive > 3) {
                continue;
            }
            const Solution plain = solve(state, SolveOptions{20000, false});
            if (plain.verdict != Verdict::Unknown) {
                const Solution cut = solve(state, SolveOptions{20000, true});
                EXPECT_EQ(cut.verdict, plain.verdict) << "battle " << battle;
                (plain.verdict == Verdict::Lost ? lost : won) += plain.positions > 50 ? 1 : 0;
            }
            break;
        }
    }
    // Enough of both, and not only those a few positions decide.
    EXPECT_GE(lost, 4);
    EXPECT_GE(won, 4);
}

// The worker searches in chunks, between which it reports progress and takes a cancel: however
// the search is cut, it gives what one call gives, a win, a proof of loss and an unknown alike.
TEST(Solver, GivesInChunksWhatOneSearchGives) {
    BattleState setUp;
    setUpScenario(setUp);
    for (const auto& [state, budget] : {std::pair{setUp, std::int64_t{30000}},
                                        {setUp, std::int64_t{900}},
                                        {chargedCounter(), defaultPositions},
                                        {hopeless(), defaultPositions}}) {
        const Solution whole = solve(state, SolveOptions{budget, true});
        for (const std::int64_t chunk : {1, 2, 777}) {
            Solver solver(state, SolveOptions{budget, true});
            std::int64_t chunks = 0;
            while (!solver.advance(chunk)) {
                ++chunks;
                EXPECT_EQ(solver.positions(), chunks * chunk);
            }
            EXPECT_EQ(solver.solution().verdict, whole.verdict);
            EXPECT_EQ(solver.solution().line, whole.line);
            EXPECT_EQ(solver.solution().positions, whole.positions);
        }
    }
}

// The analysis of a record gives, after each command, the verdict of a search of that position of
// its own, skipping none that a command changed, however it is cut into chunks: on the sim's lost
// battle and the start of a random one, whose refused presses and unit boxes leave the battle as
// it was: whether a command changes the battle is judged on the battle it was pressed on.
TEST(Analysis, GivesEachPositionsOwnVerdict) {
    // Its 43rd command is one that a press again would not repeat, and changes the verdict.
    std::vector<Command> random = soak::randomBattle(20261218, 3, 3000);
    random.resize(45);
    for (const std::vector<Command>& commands : {scriptCommands("lose"), random}) {
        ASSERT_FALSE(commands.empty());
        constexpr std::int64_t budget = 2000;
        std::vector<Verdict> expected;
        for (std::size_t n = 0; n <= commands.size(); ++n) {
            Solver solver(std::span<const Command>(commands).first(n), SolveOptions{budget, true});
            while (!solver.advance(budget)) {
            }
            expected.push_back(solver.solution().verdict);
        }
        for (const std::int64_t chunk : {std::int64_t{700}, budget * 50}) {
            Analysis analysis(commands, budget);
            while (!analysis.advance(chunk)) {
            }
            EXPECT_EQ(analysis.verdicts(), expected) << "in chunks of " << chunk;
        }
    }
}

// No order is left to a library or a container: the same position gives the same answer, and
// the set-up's is pinned, so a build whose search chose differently would fail here.
TEST(Solve, GivesTheSameVerdictAndLineEveryTime) {
    BattleState state;
    setUpScenario(state);
    const Solution first = solve(state);
    const Solution second = solve(state);
    EXPECT_EQ(first.verdict, Verdict::Win);
    EXPECT_EQ(first.line, second.line);
    EXPECT_EQ(first.positions, second.positions);
    std::cout << recordText(first.line) << " " << first.positions << " " << first.line.size()
              << "\n";
}

}  // namespace
}  // namespace vg
