/*
 * Turns the tool's arguments into one run and its exit status. runTool settles the whole argument
 * list first, so a usage error is reported before a record is read or a script played. The modes
 * that take a record's text pass it through readOrRefuse, hand its commands to a replay, a search
 * or an analysis, and print the result. Those modes and --record end in finish, which has to come
 * last because it turns success into exitWriteFailed when the output could not be written.
 */
#include "RecordMode.h"

#include "Analysis.h"
#include "Record.h"
#include "Scenario.h"
#include "Script.h"
#include "Solve.h"
#include "StateDump.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vg::sim {

namespace {

// Stream errors stick, so this one test after the flush also catches a write that failed earlier
// in the mode.
int finish(std::ostream& out, std::ostream& err, int status) {
    if (!out.flush()) {
        err << "vellumgard-sim: cannot write the output\n";
        return exitWriteFailed;
    }
    return status;
}

// Gathers the commands through runScript's beforePlay hook; the empty braces leave afterCommand
// unset. A failed run has already printed its message and returns before the record line.
int recordScript(std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<Command> commands;
    const int status =
        runScript(in, out, err, {}, [&](const Command& command) { commands.push_back(command); });
    if (status != exitOk) {
        return status;
    }
    out << "record\t" << recordText(commands) << '\n';
    return finish(out, err, exitOk);
}

// The record's commands, or nothing after the one line that says why it does not read.
std::optional<RecordReading> readOrRefuse(std::string_view text, std::ostream& err) {
    RecordReading reading = readRecord(text);
    if (!reading.ok()) {
        err << "vellumgard-sim: record: " << reading.error << '\n';
        return std::nullopt;
    }
    return reading;
}

int replayRecord(std::string_view text, std::ostream& out, std::ostream& err) {
    const std::optional<RecordReading> reading = readOrRefuse(text, err);
    if (!reading) {
        return exitBadScript;
    }
    // No setUpScenario here: replayCommands takes a plain state and does the set-up itself.
    BattleState state;
    SilentView view;
    replayCommands(state, view, reading->commands);
    writeStateDump(state, out);
    return finish(out, err, exitOk);
}

// Each step may use the whole budget; the loop repeats until advance reports the end. The solution
// is returned by value, so it outlives the local solver.
Solution solveAfter(std::span<const Command> commands, std::int64_t positions) {
    Solver solver(commands, SolveOptions{positions, true});
    while (!solver.advance(positions)) {
    }
    return solver.solution();
}

int solveRecord(std::string_view text, std::int64_t positions, std::ostream& out,
                std::ostream& err) {
    const std::optional<RecordReading> reading = readOrRefuse(text, err);
    if (!reading) {
        return exitBadScript;
    }
    const Solution solution = solveAfter(reading->commands, positions);
    out << "verdict\t" << verdictName(solution.verdict) << '\n';
    if (solution.verdict == Verdict::Win) {
        // The search's line starts where the record stops, so the record's commands go in front:
        // 12 recorded and 3 found make one record of 15.
        std::vector<Command> battle = reading->commands;
        battle.insert(battle.end(), solution.line.begin(), solution.line.end());
        out << "line\t" << recordText(battle) << '\n';
    }
    out << "positions\t" << solution.positions << '\n';
    return finish(out, err, exitOk);
}

int analyseRecord(std::string_view text, std::ostream& out, std::ostream& err) {
    const std::optional<RecordReading> reading = readOrRefuse(text, err);
    if (!reading) {
        return exitBadScript;
    }
    Analysis analysis(reading->commands);
    while (!analysis.advance(defaultPositions)) {
    }
    for (std::size_t n = 0; n < analysis.verdicts().size(); ++n) {
        out << "after\t" << n << '\t' << verdictName(analysis.verdicts()[n]) << '\n';
    }
    return finish(out, err, exitOk);
}

int usage(std::ostream& err, const std::string& problem) {
    err << "vellumgard-sim: " << problem
        << "\nusage: vellumgard-sim [--record | --replay TEXT | --solve TEXT [--positions N] | "
           "--analyse TEXT] (a script on standard input)\n";
    return exitBadScript;
}

// from_chars stops at the first character it cannot use, hence the comparison with the end: "12x"
// parses as 12 but is refused. "-1" parses whole and fails the sign test; an empty text or a
// number too large for the type fails on status.
bool parseCount(std::string_view text, std::int64_t& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && value >= 0;
}

}  // namespace

int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    if (args.empty()) {
        return runScript(in, out, err);
    }
    const std::string_view option = args[0];
    if (option != "--record" && option != "--replay" && option != "--solve" &&
        option != "--analyse") {
        return usage(err, "unknown option '" + std::string(option) + "'");
    }
    if (option == "--record") {
        if (args.size() > 1) {
            return usage(err, "unexpected '" + std::string(args[1]) + "' after --record");
        }
        return recordScript(in, out, err);
    }
    if (args.size() < 2) {
        return usage(err, std::string(option) + " needs the record's text");
    }
    // Counts the arguments accounted for, which makes args[used] the first surplus one. With
    // "--solve T --positions 500 x" it is 4 and names "x"; with "--replay T --positions 5" it
    // stays 2 and names "--positions".
    std::size_t used = 2;
    std::int64_t positions = defaultPositions;
    if (option == "--solve" && args.size() > 2 && args[2] == "--positions") {
        if (args.size() < 4 || !parseCount(args[3], positions)) {
            return usage(err, "--positions needs a number of positions, a decimal of 0 or more");
        }
        used = 4;
    }
    if (args.size() > used) {
        return usage(err, "unexpected '" + std::string(args[used]) + "' after " +
                              std::string(option) + " TEXT" + (used == 4 ? " --positions N" : ""));
    }
    if (option == "--replay") {
        return replayRecord(args[1], out, err);
    }
    if (option == "--solve") {
        return solveRecord(args[1], positions, out, err);
    }
    return analyseRecord(args[1], out, err);
}

}  // namespace vg::sim
