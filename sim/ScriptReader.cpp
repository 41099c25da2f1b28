/*
 * Turns script text into commands, one line at a time. next() splits a line into tokens, skips
 * blank and comment lines, and hands the rest to parseCommand, which checks the name, then the
 * number of tokens, then the coordinates. The first failure becomes the reader's stored problem,
 * with its line number, and that text both reports the error and stops later calls from reading.
 */
#include "ScriptReader.h"

#include "BattleState.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <istream>
#include <string_view>

namespace vg::sim {

namespace {

constexpr std::int32_t largestCoordinate = Board::playPixels - 1;

// A message from its parts, appended in order (GCC 12 warns, wrongly, on some chains of + that
// start with a literal).
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text.append(part);
    }
    return text;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The first few tokens of a line; no command has more than three, so a fourth is only kept to
// be reported.
struct Tokens {
    static constexpr std::size_t kept = 4;
    std::array<std::string_view, kept> token;
    std::size_t count = 0;

    std::string_view operator[](std::size_t i) const { return token[i]; }
};

// The tokens are views into the text behind `line`, so they are valid only while that text lives
// unchanged. Stopping at four leaves the rest of a long line unread.
Tokens splitTokens(std::string_view line) {
    Tokens tokens;
    std::size_t i = 0;
    while (i < line.size() && tokens.count < Tokens::kept) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
        // Trailing blanks leave `start` at the end of the line, and that empty stretch must not
        // count as a token.
        if (i > start) {
            tokens.token[tokens.count++] = line.substr(start, i - start);
        }
    }
    return tokens;
}

// Parses one coordinate, or leaves `error` saying what is wrong with it.
std::optional<std::int32_t> parseCoordinate(std::string_view token, std::string& error) {
    // The sign is taken off first so that -5 is refused as outside the range, not as no integer,
    // while +5 is read as 5; from_chars itself accepts no plus.
    std::string_view digits = token;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    const bool allDigits =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!allDigits) {
        error = joined({"'", token, "' is not an integer"});
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool negative = token.front() == '-';
    // Too many digits for a long long give an error status and so are reported as out of range as
    // well. The sign is tested apart from the value, so -0 is refused too.
    if (status != std::errc() || end != digits.data() + digits.size() || negative ||
        value > largestCoordinate) {
        error =
            joined({"coordinate ", token, " is outside 0..", std::to_string(largestCoordinate)});
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Parses a line that is neither blank nor a comment.
std::optional<ScriptCommand> parseCommand(const Tokens& tokens, std::string& error) {
    const std::string_view name = tokens[0];
    if (name == "state" || name == "exit") {
        if (tokens.count != 1) {
            error = joined({"'", name, "' takes no arguments, got '", tokens[1], "'"});
            return std::nullopt;
        }
        return ScriptCommand{name == "state" ? ScriptCommand::Kind::State
                                             : ScriptCommand::Kind::Exit};
    }
    if (name != "left" && name != "right") {
        error = joined({"unknown command '", name, "' (expected left, right, exit or state)"});
        return std::nullopt;
    }
    if (tokens.count < 3) {
        error = joined({"'", name, "' needs two coordinates X Y"});
        return std::nullopt;
    }
    if (tokens.count > 3) {
        error = joined({"unexpected '", tokens[3], "' after '", name, " X Y'"});
        return std::nullopt;
    }
    const std::optional<std::int32_t> x = parseCoordinate(tokens[1], error);
    if (!x) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> y = parseCoordinate(tokens[2], error);
    if (!y) {
        return std::nullopt;
    }
    return ScriptCommand{name == "left" ? ScriptCommand::Kind::Left : ScriptCommand::Kind::Right,
                         *x, *y};
}

}  // namespace

std::optional<ScriptCommand> ScriptReader::next() {
    std::string line;
    while (problem.empty() && std::getline(in, line)) {
        // Counts skipped lines too, so the number in a message matches the line in the script.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // scripts saved with Windows line ends
        }
        const Tokens tokens = splitTokens(line);
        // The count is tested first, as an empty token has no front(). Only the first token can
        // start a comment: "left 1 2 # note" fails with an unexpected '#'.
        if (tokens.count == 0 || tokens[0].front() == '#') {
            continue;
        }
        std::string error;
        if (std::optional<ScriptCommand> command = parseCommand(tokens, error)) {
            return command;
        }
        problem = "line " + std::to_string(lineNumber) + ": " + error;
    }
    return std::nullopt;
}

}  // namespace vg::sim
