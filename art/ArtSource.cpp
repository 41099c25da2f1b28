/*
 * Turns the text form of a picture into pixels in two steps: a parser checks the text and fills an
 * ArtSource, and toSprite enlarges that to screen resolution. The parser goes line by line, taking
 * settings until the "grid" line and raw picture rows after it, and compares the rows with the
 * palette only once the text has ended. The first fault ends the parse as an ArtError with origin
 * and line number. toSprite repeats none of these checks, so it relies on a source that has passed
 * them.
 */
#include "ArtSource.h"

#include "ArtError.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace vg::art {

namespace {

// Good for a single parse(): position, lineNumber and source carry their state from line to line
// and are not reset. It holds only a view of the text, so the characters must outlive it.
class Parser {
public:
    Parser(std::string_view text, const std::string& origin) : text(text) {
        source.origin = origin;
    }

    ArtSource parse() {
        bool inGrid = false;
        std::vector<int> rowLines;
        for (std::string_view line; nextLine(line);) {
            // From here on nothing is skipped: a line starting with '#' is a row like any other,
            // since '#' may itself be a palette character.
            if (inGrid) {
                source.rows.emplace_back(line);
                rowLines.push_back(lineNumber);
                continue;
            }
            if (line.empty() || line.front() == '#') {
                continue;
            }
            // There is at least one word, so words[0] exists: the line is not empty, and nextLine
            // has cut its trailing blanks, so its last character belongs to a word.
            const std::vector<std::string_view> words = split(line);
            if (words[0] == "scale") {
                parseScale(words);
            } else if (words[0] == "colour") {
                parseColour(words);
            } else if (words[0] == "grid" && words.size() == 1) {
                inGrid = true;
                source.firstRowLine = lineNumber + 1;
            } else {
                fail("expected \"scale\", \"colour\" or \"grid\", found \"" + std::string(line) +
                     "\"");
            }
        }
        // Zero means that no scale was read, because parseScale accepts only 1 to 60.
        if (source.scale == 0) {
            fail(lineNumber, "no \"scale\" line");
        }
        if (!inGrid) {
            fail(lineNumber, "no \"grid\" line");
        }
        // Blank lines at the end of the text are not rows. One between two rows stays and fails
        // the width check. rowLines keeps its surplus entries, which does no harm: entry i still
        // belongs to row i.
        while (!source.rows.empty() && source.rows.back().empty()) {
            source.rows.pop_back();
        }
        if (source.rows.empty()) {
            fail(lineNumber, "the grid has no rows");
        }
        checkRows(rowLines);
        return source;
    }

private:
    bool nextLine(std::string_view& line) {
        if (position > text.size() || (position == text.size() && lineNumber > 0)) {
            return false;
        }
        const std::size_t end = std::min(text.find('\n', position), text.size());
        line = text.substr(position, end - position);
        // Removes the '\r' of Windows line ends and trailing blanks, which would otherwise count
        // towards a row's width.
        while (!line.empty() &&
               (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
            line.remove_suffix(1);
        }
        position = end + 1;
        ++lineNumber;
        return true;
    }

    static std::vector<std::string_view> split(std::string_view line) {
        std::vector<std::string_view> words;
        std::size_t at = 0;
        while (at < line.size()) {
            const std::size_t start = line.find_first_not_of(" \t", at);
            if (start == std::string_view::npos) {
                break;
            }
            const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
            words.push_back(line.substr(start, end - start));
            at = end;
        }
        return words;
    }

    int number(std::string_view word, int low, int high, const std::string& what) {
        int value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        // from_chars succeeds as soon as it has read some digits, so the end must be checked too:
        // "12x" gives 12 but stops before the 'x' and is refused. A value too large for int comes
        // back as an error.
        if (error != std::errc{} || end != word.data() + word.size() || value < low ||
            value > high) {
            fail(what + " must be a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", found \"" + std::string(word) + "\"");
        }
        return value;
    }

    void parseScale(const std::vector<std::string_view>& words) {
        if (words.size() != 2) {
            fail("expected \"scale <pixels>\"");
        }
        if (source.scale != 0) {
            fail("a second \"scale\" line");
        }
        source.scale = number(words[1], 1, 60, "the scale");
    }

    void parseColour(const std::vector<std::string_view>& words) {
        // The key must be a single byte, so a character that UTF-8 stores in several is refused.
        if (words.size() < 5 || words[1].size() != 1) {
            fail("expected \"colour <character> <red> <green> <blue> [note]\"");
        }
        const char key = words[1][0];
        if (key == transparent) {
            fail("'.' is the transparent character and cannot name a colour");
        }
        if (source.palette.contains(key)) {
            fail(std::string("colour '") + key + "' is defined twice");
        }
        // number() has already held each value to 0 to 255, so the casts lose nothing.
        source.palette[key] = {static_cast<std::uint8_t>(number(words[2], 0, 255, "red")),
                               static_cast<std::uint8_t>(number(words[3], 0, 255, "green")),
                               static_cast<std::uint8_t>(number(words[4], 0, 255, "blue"))};
    }

    // Needs at least one row, which parse() has made sure of. By now lineNumber stands at the end
    // of the text, so faults are reported with the line remembered for the row.
    void checkRows(const std::vector<int>& rowLines) {
        const std::size_t width = source.rows.front().size();
        for (std::size_t i = 0; i < source.rows.size(); ++i) {
            const std::string& row = source.rows[i];
            if (row.size() != width) {
                fail(rowLines[i], "row has " + std::to_string(row.size()) +
                                      " characters, the first row has " + std::to_string(width));
            }
            for (std::size_t column = 0; column < row.size(); ++column) {
                const char c = row[column];
                if (c != transparent && !source.palette.contains(c)) {
                    fail(rowLines[i], std::string("character '") + c + "' in column " +
                                          std::to_string(column + 1) + " is not in the palette");
                }
            }
        }
    }

    [[noreturn]] void fail(const std::string& what) const { fail(lineNumber, what); }
    [[noreturn]] void fail(int line, const std::string& what) const {
        throw ArtError(source.origin + ":" + std::to_string(line) + ": " + what);
    }

    std::string_view text;
    std::size_t position = 0;
    int lineNumber = 0;
    ArtSource source;
};

}  // namespace

ArtSource parseArtSource(std::string_view text, const std::string& origin) {
    return Parser(text, origin).parse();
}

// Binary mode leaves line ends as they are stored; nextLine deals with them. An empty file gives
// empty text, which the parser refuses for want of a "scale" line.
ArtSource loadArtSource(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ArtError(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseArtSource(text.str(), file.string());
}

// Needs a checked source: at least one row, all equally long, every character '.' or in the
// palette. Dividing by the scale finds the art pixel: at scale 2, screen columns 6 and 7 both read
// character 3 of the row. Transparent pixels keep the nullopt that resize gave them.
Sprite toSprite(const ArtSource& source) {
    Sprite sprite;
    sprite.width = static_cast<int>(source.rows.front().size()) * source.scale;
    sprite.height = static_cast<int>(source.rows.size()) * source.scale;
    sprite.pixels.resize(static_cast<std::size_t>(sprite.width * sprite.height));
    for (int y = 0; y < sprite.height; ++y) {
        const std::string& row = source.rows[static_cast<std::size_t>(y / source.scale)];
        for (int x = 0; x < sprite.width; ++x) {
            const char c = row[static_cast<std::size_t>(x / source.scale)];
            if (c != transparent) {
                sprite.pixels[static_cast<std::size_t>(y * sprite.width + x)] =
                    source.palette.at(c);
            }
        }
    }
    return sprite;
}

}  // namespace vg::art
