// Benchmarks of the rules with a view that does nothing: the work one press costs.
#include "BattleView.h"
#include "Combat.h"
#include "Commands.h"
#include "Forecast.h"
#include "Record.h"
#include "Scenario.h"
#include "Script.h"
#include "ScriptReader.h"
#include "Turns.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using namespace vg;

class SilentView final : public BattleView {
public:
    bool showNotice(const Notice&) override { return false; }
    void redraw() override {}
    void close() override { closed = true; }
    bool closed = false;
};

// Discards everything written to it, so the sim's formatting is measured but not a device.
class DiscardBuffer final : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

BattleState setUpBattle() {
    BattleState state;
    setUpScenario(state);
    return state;
}

void clickOwnSquare(BattleState& state, BattleView& view) {
    const Unit& unit = state.unit(state.currentUnit);
    handleLeftClick(state, view, squareCentre(unit.x), squareCentre(unit.y));
}

// Times `work` on a fresh copy of `start` each iteration; the copy is not timed.
template <typename Work>
void timeOnCopies(benchmark::State& bench, const BattleState& start, Work work) {
    for (auto _ : bench) {
        BattleState state = start;
        SilentView view;
        const auto begin = std::chrono::steady_clock::now();
        work(state, view);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(state.currentUnit);
        bench.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

// The battle as set up, with units 1 to 4 having waited: unit 5's wait hands the turn to the
// eight computer-side units, which all play before unit 1 is current again.
void BM_ClickThroughTheEnemyPhase(benchmark::State& bench) {
    BattleState start = setUpBattle();
    SilentView view;
    for (int i = 0; i < 4; ++i) {
        clickOwnSquare(start, view);
    }
    timeOnCopies(bench, start, [](BattleState& state, BattleView& v) { clickOwnSquare(state, v); });
}
BENCHMARK(BM_ClickThroughTheEnemyPhase)->UseManualTime();

void BM_EndTurn(benchmark::State& bench) {
    BattleState state = setUpBattle();
    for (auto _ : bench) {
        state.currentUnit = endTurn(state);
        benchmark::DoNotOptimize(state.currentUnit);
    }
}
BENCHMARK(BM_EndTurn);

// Unit 1 attacks unit 6 placed next to it, with the skill the argument names.
void BM_ResolveAttack(benchmark::State& bench) {
    BattleState start = setUpBattle();
    Unit& attacker = start.unit(1);
    Unit& defender = start.unit(6);
    moveUnit(start, defender, 1, 9);
    moveUnit(start, attacker, 0, 9);
    attacker.pushBack = 0;
    switch (bench.range(0)) {
    case 1:
        attacker.statSap = 1;
        break;
    case 2:
        attacker.regen = 1;
        break;
    case 3:
        defender.counterAttack = 1;
        break;
    case 4:
        attacker.pushBack = 1;
        break;  // (2, 9) is free: the defender moves
    case 5:
        attacker.pushBack = 1;
        start.board.cell(2, 9).occupant = 3;  // blocked: extra damage instead
        break;
    default:
        break;
    }
    static const char* const labels[] = {"plain",         "statSap",  "regen",
                                         "counterAttack", "pushBack", "pushBackBlocked"};
    bench.SetLabel(labels[bench.range(0)]);
    timeOnCopies(bench, start, [](BattleState& state, BattleView& v) {
        benchmark::DoNotOptimize(resolveAttack(state, v, 1, 6));
    });
}
BENCHMARK(BM_ResolveAttack)->DenseRange(0, 5)->UseManualTime();

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The won battle of the sim's tests as the sim plays it: its left presses up to the one that
// ends the battle.
std::vector<sim::ScriptCommand> wonBattlePresses(benchmark::State& bench) {
    std::ifstream file(VG_BATTLES_DIR "/win.script");
    sim::ScriptReader script(file);
    BattleState state = setUpBattle();
    SilentView view;
    std::vector<sim::ScriptCommand> presses;
    while (!view.closed) {
        const std::optional<sim::ScriptCommand> command = script.next();
        if (!command) {
            break;
        }
        if (command->kind == sim::ScriptCommand::Kind::Left) {
            presses.push_back(*command);
            handleLeftClick(state, view, command->x, command->y);
        }
    }
    if (!script.error().empty()) {
        bench.SkipWithError(script.error().c_str());
    }
    return presses;
}

// The won battle, from the set-up to the victory.
void BM_WholeBattle(benchmark::State& bench) {
    const std::vector<sim::ScriptCommand> presses = wonBattlePresses(bench);
    const BattleState start = setUpBattle();
    timeOnCopies(bench, start, [&](BattleState& state, SilentView& v) {
        for (const sim::ScriptCommand& p : presses) {
            handleLeftClick(state, v, p.x, p.y);
            if (v.closed) {
                break;
            }
        }
    });
    bench.counters["presses"] = static_cast<double>(presses.size());
}
BENCHMARK(BM_WholeBattle)->UseManualTime();

// What a left press would do with the computer's turns after it, asked for as the pointer moves:
// one reply an iteration, going through every square of the play area before every press of the
// won battle (the battle as each press finds it, 45 of them: 6480 replies in all, the refusals
// among them), so that the time is the mean over the squares a pointer may rest on.
void BM_ReplyAsThePointerMoves(benchmark::State& bench) {
    const std::vector<sim::ScriptCommand> presses = wonBattlePresses(bench);
    std::vector<BattleState> battles;
    BattleState state = setUpBattle();
    SilentView view;
    for (const sim::ScriptCommand& p : presses) {
        battles.push_back(state);
        handleLeftClick(state, view, p.x, p.y);
    }
    std::size_t battle = 0;
    std::int32_t square = 0;
    for (auto _ : bench) {
        const Reply reply =
            replyToLeftPress(battles[battle], square / Board::playSize, square % Board::playSize);
        benchmark::DoNotOptimize(reply.nextUnit);
        if (++square == Board::playSize * Board::playSize) {
            square = 0;
            battle = (battle + 1) % battles.size();
        }
    }
}
BENCHMARK(BM_ReplyAsThePointerMoves);

// The costliest reply there is: unit 5's wait on the set-up, after which all eight computer-side
// units play (the battle of BM_ClickThroughTheEnemyPhase), copy of the battle included.
void BM_ReplyToTheEnemyPhase(benchmark::State& bench) {
    BattleState start = setUpBattle();
    SilentView view;
    for (int i = 0; i < 4; ++i) {
        clickOwnSquare(start, view);
    }
    const Unit& unit = start.unit(start.currentUnit);
    for (auto _ : bench) {
        const Reply reply = replyToLeftPress(start, unit.x, unit.y);
        benchmark::DoNotOptimize(reply.turns.size());
    }
}
BENCHMARK(BM_ReplyToTheEnemyPhase);

// vellumgard-sim end to end on a long script held in memory: reading, playing, printing.
void BM_SimLongScript(benchmark::State& bench) {
    const std::string text = readFile(VG_BATTLES_DIR "/long.script");
    DiscardBuffer discard;
    std::ostream out(&discard);
    std::int64_t commands = 0;  // those the sim plays, counted once
    {
        std::istringstream in(text);
        sim::runScript(in, out, out, [&](const BattleState&, bool) { ++commands; });
    }
    for (auto _ : bench) {
        std::istringstream in(text);
        benchmark::DoNotOptimize(sim::runScript(in, out, out));
    }
    bench.SetItemsProcessed(bench.iterations() * commands);
}
BENCHMARK(BM_SimLongScript)->Unit(benchmark::kMillisecond);

// The commands of the won battle, as its record holds them.
std::vector<Command> wonBattleCommands() {
    std::istringstream script(readFile(VG_BATTLES_DIR "/win.script"));
    return sim::scriptCommands(script);
}

// The won battle's record, as a resumed battle or a shared link hands it to the page: read (which
// decodes it while replaying it and compares the check), then replayed for the picture.
void BM_ReplayRecord(benchmark::State& bench) {
    const std::vector<Command> commands = wonBattleCommands();
    const std::string text = recordText(commands);
    for (auto _ : bench) {
        const RecordReading reading = readRecord(text);
        BattleState state;
        vg::SilentView view;
        benchmark::DoNotOptimize(replayCommands(state, view, reading.commands));
    }
    bench.counters["presses"] = static_cast<double>(commands.size());
    bench.SetLabel(std::to_string(text.size()) + " characters");
}
BENCHMARK(BM_ReplayRecord)->Unit(benchmark::kMicrosecond);

// The same record written, as the page does after every command to keep the battle.
void BM_WriteRecord(benchmark::State& bench) {
    const std::vector<Command> commands = wonBattleCommands();
    for (auto _ : bench) {
        benchmark::DoNotOptimize(recordText(commands));
    }
    bench.counters["presses"] = static_cast<double>(commands.size());
}
BENCHMARK(BM_WriteRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
