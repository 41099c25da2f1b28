// The sim's script format, read in one place: the sim plays what it reads, and the window's tests
// and the benchmarks replay the same scripts through it.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace vg::sim {

// One command a line:
//   left X Y | right X Y | exit | state   (X and Y decimal board pixels, 0..719; blanks are
//                                          spaces or tabs)
// where exit is File > Exit with its question answered Yes.
// Blank lines and lines starting with '#' are skipped; a line may end in "\r\n".
struct ScriptCommand {
    enum class Kind { Left, Right, Exit, State };
    Kind kind = Kind::State;
    std::int32_t x = 0;  // the press's pixel; 0 for `exit` and `state`
    std::int32_t y = 0;
    bool operator==(const ScriptCommand&) const = default;
};

// Reads a script command by command, so a caller can stop reading where it stops playing.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in) : in(in) {}

    // The next command, or nothing at the end of the input or at a bad line, which error() then
    // names. Reads nothing more once it has met a bad line.
    std::optional<ScriptCommand> next();

    // "line N: REASON" for the bad line that stopped the reading, or "".
    const std::string& error() const { return problem; }

private:
    std::istream& in;
    long long lineNumber = 0;
    std::string problem;
};

}  // namespace vg::sim
