// Benchmarks of the search: how long a player waits for a verdict on the positions players meet.
// The positions are those of the sim's won and lost battles and of the soak's first 100 random
// battles (seed 20261218), every tenth command from the set-up on, while the battle runs.
//
// Environment, for a quick run (the test that shows the benchmark still works):
//   VG_SOLVE_BENCH_BATTLES    soak battles instead of 100
//   VG_SOLVE_BENCH_POSITIONS  the search's budget instead of defaultPositions
#include "Record.h"
#include "Scenario.h"
#include "Script.h"
#include "Soak.h"
#include "Solve.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vg;

std::int64_t fromEnvironment(const char* name, std::int64_t fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoll(value) : fallback;
}

std::vector<Command> scriptCommands(const std::string& name) {
    std::ifstream in(std::string(VG_BATTLES_DIR) + "/" + name + ".script");
    return sim::scriptCommands(in);
}

// Every tenth position of a battle while it runs.
void addPositions(const std::vector<Command>& commands, std::vector<BattleState>& positions) {
    BattleState state;
    setUpScenario(state);
    struct EndView final : BattleView {
        bool showNotice(const Notice&) override { return true; }
        void redraw() override {}
        void close() override { ended = true; }
        bool ended = false;
    } view;
    for (std::size_t n = 0; n <= commands.size() && !view.ended; ++n) {
        if (n % 10 == 0) {
            positions.push_back(state);
        }
        if (n < commands.size()) {
            playCommand(state, view, commands[n]);
        }
    }
}

const std::vector<BattleState>& benchPositions() {
    static const std::vector<BattleState> positions = [] {
        std::vector<BattleState> all;
        addPositions(scriptCommands("win"), all);
        addPositions(scriptCommands("lose"), all);
        const std::int64_t battles = fromEnvironment("VG_SOLVE_BENCH_BATTLES", 100);
        for (std::int64_t battle = 0; battle < battles; ++battle) {
            addPositions(soak::randomBattle(20261218, battle, 3000), all);
        }
        return all;
    }();
    return positions;
}

double quantile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1));
    return values[i];
}

// Each position solved once at the default budget; the figures are over the positions: the
// median and the slowest time, the share of each verdict, and the positions searched.
void BM_SolveBattlePositions(benchmark::State& bench) {
    const std::vector<BattleState>& positions = benchPositions();
    const std::int64_t budget = fromEnvironment("VG_SOLVE_BENCH_POSITIONS", defaultPositions);
    std::vector<double> seconds;
    std::vector<double> searched;
    std::array<double, 3> verdicts{};
    for (auto _ : bench) {
        seconds.clear();
        searched.clear();
        verdicts = {};
        double total = 0;
        for (const BattleState& position : positions) {
            const auto begin = std::chrono::steady_clock::now();
            const Solution solution = solve(position, SolveOptions{budget, true});
            const auto end = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(solution.line.data());
            seconds.push_back(std::chrono::duration<double>(end - begin).count());
            searched.push_back(static_cast<double>(solution.positions));
            verdicts[static_cast<std::size_t>(solution.verdict)] += 1;
            total += seconds.back();
        }
        bench.SetIterationTime(total);
    }
    const double count = static_cast<double>(positions.size());
    bench.counters["positions"] = count;
    bench.counters["median_ms"] = quantile(seconds, 0.5) * 1e3;
    bench.counters["slowest_ms"] = quantile(seconds, 1) * 1e3;
    bench.counters["win_pct"] = 100 * verdicts[0] / count;
    bench.counters["lost_pct"] = 100 * verdicts[1] / count;
    bench.counters["unknown_pct"] = 100 * verdicts[2] / count;
    bench.counters["searched_median"] = quantile(searched, 0.5);
    double all = 0;
    for (const double s : searched) {
        all += s;
    }
    double time = 0;
    for (const double s : seconds) {
        time += s;
    }
    bench.counters["searched_per_s"] = all / time;
}
BENCHMARK(BM_SolveBattlePositions)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// The set-up, the position every battle starts from, at the default budget.
void BM_SolveSetUp(benchmark::State& bench) {
    BattleState state;
    setUpScenario(state);
    Solution solution;
    for (auto _ : bench) {
        solution = solve(state);
        benchmark::DoNotOptimize(solution.line.data());
    }
    bench.counters["positions"] = static_cast<double>(solution.positions);
    bench.counters["line"] = static_cast<double>(solution.line.size());
}
BENCHMARK(BM_SolveSetUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
