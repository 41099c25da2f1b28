// The bit code of a record's commands. Each command is coded against the state it is played on,
// which the reader knows because it replays as it reads. With p the number of squares of the play
// area where a left press is no refusal (leftPressOn) and u the number of its occupied squares,
// squares numbered column by column as the state dump lists them, and [n] an index below n in the
// fewest bits that hold n values (none for n = 1):
//   0    [p]          left press on the i-th square that is no refusal
//   10   [144 - p]    left press on the i-th other square
//   110  [u]          right press on the i-th occupied square
//   1110 [144 - u]    right press on the i-th empty square
//   1111              File > Exit, the question answered Yes
// No unit has more than 29 such squares, so a left press that plays costs at most six bits, one
// character; a refused one nine or ten, a right press on a unit at most seven, on an empty square
// twelve, Exit four. The bits are written six a character in the base64url alphabet, the first
// bit the most significant, zero bits after the last command.
#pragma once

#include "BattleState.h"
#include "Replay.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

inline constexpr std::string_view commandAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

class CommandWriter {
public:
    // Codes `command` against `state`, the battle it is about to be played on.
    void write(const BattleState& state, const Command& command);
    // The characters, the last one filled up with zero bits.
    std::string finish();

private:
    void put(std::uint32_t value, int bits);

    std::string text;
    std::uint32_t pending = 0;
    int pendingBits = 0;
};

// Why a command could not be read.
enum class ReadProblem { None, CutOff, OffTheBoard };

class CommandReader {
public:
    // Precondition: every character of `text` is one of commandAlphabet.
    explicit CommandReader(std::string_view text);

    // Reads the next command against `state`, the battle it is to be played on, into `command`.
    ReadProblem read(const BattleState& state, Command& command);
    // Whether all that is left is the last character's zero bits, as the writer leaves it.
    bool onlyPaddingLeft();

private:
    std::optional<std::uint32_t> take(int bits);
    std::size_t left() const;

    std::vector<std::uint8_t> sextets;
    std::size_t position = 0;
};

}  // namespace vg
