// A record's text as fields: one line of URL-safe characters, five parts separated by '~',
//   FORMAT~VERSION~COUNT~COMMANDS~CHECK
// and the sentences that say what is wrong with one. Each part is read for its form here, and
// VERSION against the rules this build plays; what the commands mean, and whether the check
// matches them, only a replay can tell (Record.cpp). docs/record-format.md describes both formats.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vg {

// The parts of a record's text that were found good in form.
struct RecordFields {
    int format = 0;  // 1 or 2
    std::uint64_t count = 0;
    std::string_view commands;  // only characters of commandAlphabet
    std::uint64_t check = 0;
};

// Reads `text`'s parts into `fields`. Returns the one sentence that says what is wrong with the
// first part that is, or nothing when all are good; trusts nothing in the text.
std::string readFields(std::string_view text, RecordFields& fields);

// The text of a record of format `format` with these parts.
std::string writeFields(int format, std::string_view version, std::size_t count,
                        std::string_view commands, std::uint64_t check);

// FORMAT~VERSION~COUNT~, the start of writeFields' text.
std::string fieldsHead(int format, std::string_view version, std::size_t count);

// What a replay of the commands finds wrong; `index` counts commands from 0.
namespace sentence {
std::string commandAfterTheEnd(std::uint64_t index);
std::string commandsBreakOff(std::uint64_t index, std::uint64_t count);
std::string squareOffTheBoard(std::uint64_t index);
std::string moreThanCounted(std::uint64_t count);
std::string checkDoesNotMatch();
}  // namespace sentence

}  // namespace vg
