#include "Analysis.h"

#include "Replay.h"
#include "Scenario.h"

namespace vg {

Analysis::Analysis(std::span<const Command> commands, std::int64_t positions)
    : commands(commands.begin(), commands.end()), budget(positions) {
    setUpScenario(state);
    solver =
        std::make_unique<Solver>(std::span(this->commands).first(0), SolveOptions{budget, true});
}

Analysis::~Analysis() = default;

bool Analysis::advance(std::int64_t positions) {
    std::int64_t left = positions;
    while (solver) {
        const std::int64_t before = solver->positions();
        const bool ended = solver->advance(left);
        left -= solver->positions() - before;
        if (!ended) {
            return false;
        }
        found.push_back(solver->solution().verdict);
        moveOn();
        if (left <= 0) {
            return solver == nullptr;
        }
    }
    return true;
}

// After the verdict of position n = found.size() - 1: the verdicts of the positions after it that
// the same battle stands in, then the search for the next one that differs, if any.
void Analysis::moveOn() {
    solver.reset();
    while (found.size() <= commands.size()) {
        const Command& next = commands[found.size() - 1];
        // Judged on the battle before the command is played, as the command came to it.
        const bool changes = changesBattle(state, next);
        SilentView view;
        playCommand(state, view, next);
        if (changes) {
            solver = std::make_unique<Solver>(std::span(commands).first(found.size()),
                                              SolveOptions{budget, true});
            return;
        }
        found.push_back(found.back());
    }
}

}  // namespace vg
