#include "Script.h"

#include "BattleView.h"
#include "Commands.h"
#include "Scenario.h"
#include "StateDump.h"

#include <array>
#include <charconv>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vg::sim {

namespace {

constexpr std::int32_t largestCoordinate = Board::playSize * Board::squarePixels - 1;  // 719

const char* styleName(NoticeStyle style) {
    switch (style) {
    case NoticeStyle::Ok:
        return "Ok";
    case NoticeStyle::OkTopmost:
        return "OkTopmost";
    case NoticeStyle::YesNo:
        return "YesNo";
    }
    return "Ok";
}

// Prints every view call as one line; remembers the close request so the run can stop.
class PrintingView final : public BattleView {
public:
    explicit PrintingView(std::ostream& out) : out(out) {}

    bool showNotice(const Notice& notice) override {
        out << "notice\t" << styleName(notice.style) << '\t' << notice.caption << '\t'
            << notice.text << '\n';
        return false;
    }
    void redraw() override { out << "redraw\n"; }
    void close() override {
        out << "close\n";
        closed = true;
    }

    bool closed = false;

private:
    std::ostream& out;
};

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
        if (i > start) {
            tokens.token[tokens.count++] = line.substr(start, i - start);
        }
    }
    return tokens;
}

struct Command {
    enum class Kind { Left, Right, Exit, State } kind;
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Parses one coordinate, or leaves `error` saying what is wrong with it.
std::optional<std::int32_t> parseCoordinate(std::string_view token, std::string& error) {
    std::string_view digits = token;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    const bool allDigits =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!allDigits) {
        error = "'" + std::string(token) + "' is not an integer";
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    const bool negative = token.front() == '-';
    if (status != std::errc() || end != digits.data() + digits.size() || negative ||
        value > largestCoordinate) {
        error = "coordinate " + std::string(token) + " is outside 0.." +
                std::to_string(largestCoordinate);
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Parses a line that is neither blank nor a comment.
std::optional<Command> parseCommand(const Tokens& tokens, std::string& error) {
    const std::string_view name = tokens[0];
    if (name == "state" || name == "exit") {
        if (tokens.count != 1) {
            error = "'" + std::string(name) + "' takes no arguments, got '" +
                    std::string(tokens[1]) + "'";
            return std::nullopt;
        }
        return Command{name == "state" ? Command::Kind::State : Command::Kind::Exit};
    }
    if (name != "left" && name != "right") {
        error = "unknown command '" + std::string(name) + "' (expected left, right, exit or state)";
        return std::nullopt;
    }
    if (tokens.count < 3) {
        error = "'" + std::string(name) + "' needs two coordinates X Y";
        return std::nullopt;
    }
    if (tokens.count > 3) {
        error = "unexpected '" + std::string(tokens[3]) + "' after '" + std::string(name) + " X Y'";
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
    return Command{name == "left" ? Command::Kind::Left : Command::Kind::Right, *x, *y};
}

}  // namespace

int runScript(std::istream& in, std::ostream& out, std::ostream& err,
              const CommandObserver& afterCommand, const PlayObserver& beforePlay) {
    BattleState state;
    setUpScenario(state);
    PrintingView view(out);

    std::string line;
    std::string error;
    for (long long number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();  // scripts saved with Windows line ends
        }
        const Tokens tokens = splitTokens(line);
        if (tokens.count == 0 || tokens[0].front() == '#') {
            continue;
        }
        const std::optional<Command> command = parseCommand(tokens, error);
        if (!command) {
            out.flush();  // what was printed before the bad line stays
            err << "vellumgard-sim: line " << number << ": " << error << '\n';
            return exitBadScript;
        }
        if (beforePlay && command->kind != Command::Kind::State) {
            beforePlay(vg::Command{command->kind == Command::Kind::Left    ? CommandKind::Left
                                   : command->kind == Command::Kind::Right ? CommandKind::Right
                                                                           : CommandKind::Exit,
                                   squareFromPixel(command->x), squareFromPixel(command->y)});
        }
        switch (command->kind) {
        case Command::Kind::Left:
            handleLeftClick(state, view, command->x, command->y);
            break;
        case Command::Kind::Right:
            handleRightClick(state, view, command->x, command->y);
            break;
        case Command::Kind::Exit:
            playCommand(state, view, vg::Command{CommandKind::Exit});
            break;
        case Command::Kind::State:
            writeStateDump(state, out);
            break;
        }
        if (afterCommand) {
            afterCommand(state, view.closed);
        }
        if (view.closed) {
            break;
        }
    }
    if (!out.flush()) {
        err << "vellumgard-sim: cannot write the output\n";
        return exitWriteFailed;
    }
    return exitOk;
}

}  // namespace vg::sim
