/*
 * Runs the tool in one of three ways, chosen by the arguments: a plain script, a script followed
 * by its record, or the replay of a record. Recording collects the commands through runScript's
 * beforePlay observer; replaying plays them on a fresh state and writes only the final dump. Each
 * way ends in an exit status for the caller.
 */
#include "RecordMode.h"

#include "Record.h"
#include "Script.h"
#include "StateDump.h"

#include <ostream>
#include <string>
#include <vector>

namespace vg::sim {

namespace {

// Flushes before answering, so that a write that fails late, as on a full disk, turns success into
// exitWriteFailed instead of passing unseen.
int finish(std::ostream& out, std::ostream& err, int status) {
    if (!out.flush()) {
        err << "vellumgard-sim: cannot write the output\n";
        return exitWriteFailed;
    }
    return status;
}

int recordScript(std::istream& in, std::ostream& out, std::ostream& err) {
    std::vector<Command> commands;
    const int status =
        runScript(in, out, err, {}, [&](const Command& command) { commands.push_back(command); });
    // After a failed run the commands collected so far are dropped and no record line is written.
    if (status != exitOk) {
        return status;
    }
    out << "record\t" << recordText(commands) << '\n';
    return finish(out, err, exitOk);
}

int replayRecord(std::string_view text, std::ostream& out, std::ostream& err) {
    const RecordReading reading = readRecord(text);
    if (!reading.ok()) {
        err << "vellumgard-sim: record: " << reading.error << '\n';
        return exitBadScript;
    }
    BattleState state;
    SilentView view;
    replayCommands(state, view, reading.commands);
    writeStateDump(state, out);
    return finish(out, err, exitOk);
}

int usage(std::ostream& err, const std::string& problem) {
    err << "vellumgard-sim: " << problem
        << "\nusage: vellumgard-sim [--record | --replay TEXT] (a script on standard input)\n";
    return exitBadScript;
}

}  // namespace

int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err) {
    if (args.empty()) {
        return runScript(in, out, err);
    }
    const std::string_view option = args[0];
    // Counts the option itself, so args[wanted] is the first surplus argument: for "--record x"
    // wanted is 1 and args[1] is x.
    const std::size_t wanted = option == "--replay" ? 2 : 1;
    if (option != "--record" && option != "--replay") {
        return usage(err, "unknown option '" + std::string(option) + "'");
    }
    if (args.size() < wanted) {
        return usage(err, "--replay needs the record's text");
    }
    if (args.size() > wanted) {
        return usage(err, "unexpected '" + std::string(args[wanted]) + "' after " +
                              std::string(option) + (wanted == 2 ? " TEXT" : ""));
    }
    return option == "--record" ? recordScript(in, out, err) : replayRecord(args[1], out, err);
}

}  // namespace vg::sim
