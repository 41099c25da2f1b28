// The search's entry points for the browser's worker (solve-worker.js): a record's text and a
// budget in, the search in chunks, its answer out as JSON. A module of its own, without the
// picture and without Asyncify, so that the page's first visit downloads none of it.
#include "Analysis.h"
#include "Record.h"
#include "Solve.h"

#include <emscripten/emscripten.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

std::unique_ptr<vg::Solver> solver;
std::unique_ptr<vg::Analysis> analysis;
std::size_t analysed = 0;  // the commands of the record analysis works through
vg::RecordReading reading;
std::string answer;  // what vg_solve_answer last returned, kept alive for the caller to read

void appendString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    out += '"';
}

}  // namespace

extern "C" {

// Reads `record` and starts the search on the battle after its commands, within `positions`
// positions. Returns 1, or 0 for a record that does not read (vg_solve_answer then says why).
EMSCRIPTEN_KEEPALIVE int vg_solve_begin(const char* record, double positions) {
    solver.reset();
    reading = vg::readRecord(record);
    if (!reading.ok()) {
        return 0;
    }
    solver = std::make_unique<vg::Solver>(
        reading.commands, vg::SolveOptions{static_cast<std::int64_t>(positions), true});
    return 1;
}

// Searches `positions` more positions at most; 1 when the search has ended.
EMSCRIPTEN_KEEPALIVE int vg_solve_advance(double positions) {
    return solver == nullptr || solver->advance(static_cast<std::int64_t>(positions)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double vg_solve_positions() {
    return solver == nullptr ? 0 : static_cast<double>(solver->positions());
}

// {"verdict": "win" | "lost" | "unknown", "line": RECORD | null, "next": {"x": X, "y": Y} | null,
// "presses": P, "positions": N} once the search has ended, the line as vellumgard-sim --solve
// prints it (the record's commands, then the winning line), next the square of the winning line's
// first press (none where the battle is won already) and P its presses; {"error": SENTENCE} for a
// record that did not read.
EMSCRIPTEN_KEEPALIVE const char* vg_solve_answer() {
    answer = "{";
    if (solver == nullptr) {
        answer += "\"error\":";
        appendString(answer, reading.error);
    } else {
        const vg::Solution& solution = solver->solution();
        answer += "\"verdict\":";
        appendString(answer, vg::verdictName(solution.verdict));
        answer += ",\"line\":";
        if (solution.verdict == vg::Verdict::Win) {
            std::vector<vg::Command> battle = reading.commands;
            battle.insert(battle.end(), solution.line.begin(), solution.line.end());
            appendString(answer, vg::recordText(battle));
        } else {
            answer += "null";
        }
        answer += ",\"next\":";
        if (solution.verdict == vg::Verdict::Win && !solution.line.empty()) {
            answer += "{\"x\":" + std::to_string(solution.line.front().x) +
                      ",\"y\":" + std::to_string(solution.line.front().y) + "}";
        } else {
            answer += "null";
        }
        answer += ",\"presses\":" + std::to_string(solution.line.size());
        answer += ",\"positions\":" + std::to_string(solution.positions);
    }
    answer += "}";
    return answer.c_str();
}

// The verdict after each command of `record` (Analysis.h), each position within `positions`.
// Returns 1, or 0 for a record that does not read (vg_analyse_answer then says why).
EMSCRIPTEN_KEEPALIVE int vg_analyse_begin(const char* record, double positions) {
    analysis.reset();
    reading = vg::readRecord(record);
    if (!reading.ok()) {
        return 0;
    }
    analysis =
        std::make_unique<vg::Analysis>(reading.commands, static_cast<std::int64_t>(positions));
    analysed = reading.commands.size();
    return 1;
}

// Searches `positions` more positions at most; 1 when every verdict is in.
EMSCRIPTEN_KEEPALIVE int vg_analyse_advance(double positions) {
    return analysis == nullptr || analysis->advance(static_cast<std::int64_t>(positions)) ? 1 : 0;
}

// {"verdicts": ["win" | "lost" | "unknown", ...], "commands": N}: the verdicts found so far, the
// n-th for the battle after the record's first n commands, N + 1 of them once all are in;
// {"error": SENTENCE} for a record that did not read.
EMSCRIPTEN_KEEPALIVE const char* vg_analyse_answer() {
    answer = "{";
    if (analysis == nullptr) {
        answer += "\"error\":";
        appendString(answer, reading.error);
    } else {
        answer += "\"verdicts\":[";
        const std::vector<vg::Verdict>& verdicts = analysis->verdicts();
        for (std::size_t n = 0; n < verdicts.size(); ++n) {
            if (n > 0) {
                answer += ',';
            }
            appendString(answer, vg::verdictName(verdicts[n]));
        }
        answer += "],\"commands\":" + std::to_string(analysed);
    }
    answer += "}";
    return answer.c_str();
}

}  // extern "C"
