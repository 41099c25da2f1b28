#include "Record.h"

#include "CommandCode.h"
#include "RecordText.h"
#include "StateDump.h"

#ifndef VG_GAME_VERSION
#error "VG_GAME_VERSION must name the game's version (rules/CMakeLists.txt defines it)"
#endif

namespace vg {

namespace {

RecordReading failure(std::string sentence) {
    RecordReading reading;
    reading.error = std::move(sentence);
    return reading;
}

}  // namespace

std::string_view gameVersion() {
    return VG_GAME_VERSION;
}

std::string recordText(std::span<const Command> commands) {
    BattleState state;
    SilentView silent;
    CommandWriter code;
    std::size_t written = 0;
    playFromSetUp(state, silent, [&](const BattleState& now) -> std::optional<Command> {
        if (written == commands.size()) {
            return std::nullopt;
        }
        code.write(now, commands[written]);
        return commands[written++];
    });
    return writeFields(recordFormat, gameVersion(), written, code.finish(), stateCheck(state));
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
    if (reading.commands.size() < fields.count) {
        return failure(sentence::commandAfterTheEnd(reading.commands.size()));
    }
    if (!code.onlyPaddingLeft()) {
        return failure(sentence::moreThanCounted(fields.count));
    }
    if (stateCheck(state) != fields.check) {
        return failure(sentence::checkDoesNotMatch());
    }
    reading.ended = ended;
    return reading;
}

}  // namespace vg
