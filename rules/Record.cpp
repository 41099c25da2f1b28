/*
 * Turns commands into a record's text and back by playing them from the set-up, because each
 * command is coded against the state it meets. Writing and reading both give playFromSetUp a
 * callback that supplies one command at a time, and both take the check from what was played and
 * the state it left. Reading splits the text with readFields first, then decodes as it plays, and
 * returns commands only once count, leftover code and check agree.
 */
#include "Record.h"

#include "CommandCode.h"
#include "RecordText.h"
#include "StateDump.h"

#ifndef VG_GAME_VERSION
#error "VG_GAME_VERSION must name the game's version (rules/CMakeLists.txt defines it)"
#endif

namespace vg {

namespace {

// The text of `commands` in `format` (1 or 2).
std::string writeRecord(std::span<const Command> commands, int format) {
    BattleState state;
    SilentView silent;
    CommandWriter code;
    std::size_t written = 0;
    playFromSetUp(state, silent, [&](const BattleState& now) -> std::optional<Command> {
        if (written == commands.size()) {
            return std::nullopt;
        }
        // Coded before it is returned to be played, so `now` is the state the reader will also
        // hold when it decodes this command.
        code.write(now, commands[written]);
        return commands[written++];
    });
    // The battle may end before the commands run out: if it ends after three of five, the count,
    // the code and the check all cover three.
    const std::span<const Command> played = commands.first(written);
    return format == 1 ? writeFields(1, "1.0.0", written, code.finish(), stateCheck(state))
                       : writeFields(recordFormat, std::to_string(rulesVersion), written,
                                     code.finish(), recordCheck(played, state));
}

// Starts from a fresh reading, so commands decoded before the problem are not returned with it.
RecordReading failure(std::string sentence) {
    RecordReading reading;
    reading.error = std::move(sentence);
    return reading;
}

}  // namespace

std::string_view gameVersion() {
    return VG_GAME_VERSION;
}

// For a left press on (3, 4) and then an exit, the hashed text is "2~1~2~", "left 3 4" and "exit"
// on a line each, then the dump.
std::uint64_t recordCheck(std::span<const Command> commands, const BattleState& final) {
    std::string checked = fieldsHead(recordFormat, std::to_string(rulesVersion), commands.size());
    checked += '\n';
    for (const Command& command : commands) {
        switch (command.kind) {
        case CommandKind::Left:
            checked += "left ";
            break;
        case CommandKind::Right:
            checked += "right ";
            break;
        case CommandKind::Exit:
            checked += "exit\n";
            // Continues the for loop, not the switch: an exit has no square to add.
            continue;
        }
        checked += std::to_string(command.x);
        checked += ' ';
        checked += std::to_string(command.y);
        checked += '\n';
    }
    checked += stateDump(final);
    return fnv1a64(checked);
}

std::string recordText(std::span<const Command> commands) {
    return writeRecord(commands, recordFormat);
}

std::string formatOneText(std::span<const Command> commands) {
    return writeRecord(commands, 1);
}

RecordReading readRecord(std::string_view text) {
    BattleState state;
    SilentView silent;
    return readRecord(text, state, silent);
}

RecordReading readRecord(std::string_view text, BattleState& state, BattleView& view) {
    RecordFields fields;
    if (std::string problem = readFields(text, fields); !problem.empty()) {
        return failure(std::move(problem));
    }

    CommandReader code(fields.commands);
    RecordReading reading;
    std::string problem;
    const bool ended =
        playFromSetUp(state, view, [&](const BattleState& now) -> std::optional<Command> {
            const std::uint64_t i = reading.commands.size();
            if (i == fields.count) {
                return std::nullopt;
            }
            Command command;
            switch (code.read(now, command)) {
            // The callback can only stop the play, so the sentence leaves through `problem`, which
            // is looked at before the number of commands is.
            case ReadProblem::CutOff:
                problem = sentence::commandsBreakOff(i, fields.count);
                return std::nullopt;
            case ReadProblem::OffTheBoard:
                problem = sentence::squareOffTheBoard(i);
                return std::nullopt;
            case ReadProblem::None:
                break;
            }
            reading.commands.push_back(command);
            return command;
        });
    if (!problem.empty()) {
        return failure(std::move(problem));
    }
    // With no problem noted, too few commands means the battle ended first: three played of five
    // counted makes command 4 the one named.
    if (reading.commands.size() < fields.count) {
        return failure(sentence::commandAfterTheEnd(reading.commands.size()));
    }
    if (!code.onlyPaddingLeft()) {
        return failure(sentence::moreThanCounted(fields.count));
    }
    const std::uint64_t check =
        fields.format == 1 ? stateCheck(state) : recordCheck(reading.commands, state);
    if (check != fields.check) {
        return failure(sentence::checkDoesNotMatch());
    }
    reading.ended = ended;
    return reading;
}

}  // namespace vg
