/*
 * Turns commands into base64url characters and back, spending only as many bits as the current
 * battle state leaves choices. Writer and reader both build a Choices table from the state before
 * the command is played, so the two must see identical states in the same order or the indices
 * name different squares. The writer sends a kind prefix and then a square's rank within its
 * group; the reader takes the prefix, picks the same group and turns the rank back into a square.
 */
#include "CommandCode.h"

#include "Commands.h"

#include <array>
#include <optional>

namespace vg {

namespace {

constexpr std::int32_t playSquares = Board::playSize * Board::playSize;  // 144
constexpr int bitsPerCharacter = 6;

// The squares a command is coded among, in the state it is played on: which squares of the play
// area are no refusal for a left press and which hold a unit, column by column.
struct Choices {
    std::array<std::uint8_t, playSquares> played{};
    std::array<std::uint8_t, playSquares> occupied{};
    std::int32_t playedCount = 0;
    std::int32_t occupiedCount = 0;

    // Relies on leftPressOn, so the current unit must be a living player-side unit here. Exit is
    // coded without this table and has no such need.
    explicit Choices(const BattleState& state) {
        for (std::int32_t x = 0; x < Board::playSize; ++x) {
            for (std::int32_t y = 0; y < Board::playSize; ++y) {
                const std::size_t i = squareIndex(x, y);
                played[i] = isRefusal(leftPressOn(state, x, y)) ? 0 : 1;
                occupied[i] = state.board.cell(x, y).occupant != 0 ? 1 : 0;
                playedCount += played[i];
                occupiedCount += occupied[i];
            }
        }
    }

    // Column by column: (3, 4) becomes 3 * 12 + 4 = 40, and read undoes it with 40 / 12 = 3 and 40
    // % 12 = 4.
    static std::size_t squareIndex(std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(x * Board::playSize + y);
    }

    // The position of square `square` among those whose flag in `set` is `flag`.
    static std::int32_t rankOf(const std::array<std::uint8_t, playSquares>& set, std::size_t square,
                               std::uint8_t flag) {
        std::int32_t rank = 0;
        for (std::size_t i = 0; i < square; ++i) {
            rank += set[i] == flag ? 1 : 0;
        }
        return rank;
    }

    // The square at position `rank` among those whose flag in `set` is `flag`, or nothing.
    static std::optional<std::size_t> squareAt(const std::array<std::uint8_t, playSquares>& set,
                                               std::int32_t rank, std::uint8_t flag) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            // The rank is lowered only on squares that match the flag, because the && skips the
            // decrement on the others.
            if (set[i] == flag && rank-- == 0) {
                return i;
            }
        }
        return std::nullopt;
    }
};

// The fewest bits that hold `count` different values: none for one.
int bitsFor(std::int32_t count) {
    // 20 values need 5 bits and 144 need 8; a count of 0 or 1 gives 0 bits.
    int bits = 0;
    while ((std::int32_t{1} << bits) < count) {
        ++bits;
    }
    return bits;
}

}  // namespace

void CommandWriter::put(std::uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
        pending = (pending << 1) | ((value >> i) & 1u);
        if (++pendingBits == bitsPerCharacter) {
            text.push_back(commandAlphabet[pending]);
            pending = 0;
            pendingBits = 0;
        }
    }
}

std::string CommandWriter::finish() {
    // A lone Exit leaves 1111 pending; two zero bits make 111100, which is 60, the character 8.
    // With nothing pending no character is added.
    if (pendingBits > 0) {
        put(0, bitsPerCharacter - pendingBits);
    }
    return std::move(text);
}

void CommandWriter::write(const BattleState& state, const Command& command) {
    if (command.kind == CommandKind::Exit) {
        put(0b1111, 4);
        return;
    }
    const Choices choices(state);
    // The square must lie in the play area, since it indexes the 144-entry tables unchecked.
    const std::size_t square = Choices::squareIndex(command.x, command.y);
    if (command.kind == CommandKind::Left) {
        const std::uint8_t played = choices.played[square];
        const std::int32_t among = played ? choices.playedCount : playSquares - choices.playedCount;
        // With 20 playable squares, the one of rank 4 is coded as 0 and then 00100, together
        // 000100, the character E.
        put(played ? 0b0 : 0b10, played ? 1 : 2);
        put(static_cast<std::uint32_t>(Choices::rankOf(choices.played, square, played)),
            bitsFor(among));
        return;
    }
    const std::uint8_t occupied = choices.occupied[square];
    const std::int32_t among =
        occupied ? choices.occupiedCount : playSquares - choices.occupiedCount;
    put(occupied ? 0b110 : 0b1110, occupied ? 3 : 4);
    put(static_cast<std::uint32_t>(Choices::rankOf(choices.occupied, square, occupied)),
        bitsFor(among));
}

CommandReader::CommandReader(std::string_view text) {
    sextets.reserve(text.size());
    for (const char c : text) {
        sextets.push_back(static_cast<std::uint8_t>(commandAlphabet.find(c)));
    }
}

std::size_t CommandReader::left() const {
    return sextets.size() * bitsPerCharacter - position;
}

// The next `bits` bits, or nothing when the text ends first.
std::optional<std::uint32_t> CommandReader::take(int bits) {
    // Checked before anything is consumed, so position never passes the end and left() cannot wrap
    // below zero. A request for 0 bits succeeds even at the end, as a group of one square needs.
    if (bits > static_cast<int>(left())) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (int i = 0; i < bits; ++i, ++position) {
        // Bit 8 is in sextet 1 at offset 2, so the shift is 3.
        const int shift = bitsPerCharacter - 1 - static_cast<int>(position % bitsPerCharacter);
        value = (value << 1) | ((sextets[position / bitsPerCharacter] >> shift) & 1u);
    }
    return value;
}

bool CommandReader::onlyPaddingLeft() {
    // Six or more bits left could still hold a command, so they are not padding even when all
    // zero. The check consumes the bits it tests.
    return left() < bitsPerCharacter && take(static_cast<int>(left())) == 0u;
}

ReadProblem CommandReader::read(const BattleState& state, Command& command) {
    // The kind: up to three 1 bits before a 0, four 1 bits for Exit.
    int ones = 0;
    for (; ones < 4; ++ones) {
        const std::optional<std::uint32_t> bit = take(1);
        if (!bit) {
            return ReadProblem::CutOff;
        }
        if (*bit == 0) {
            break;
        }
    }
    if (ones == 4) {
        command = Command{CommandKind::Exit};
        return ReadProblem::None;
    }
    const Choices choices(state);
    const bool left = ones < 2;
    // The count of ones selects the group: 0 playable, 1 refused, 2 occupied, 3 empty.
    const std::uint8_t flag = ones % 2 == 0 ? 1 : 0;  // played or occupied: 0 and 110
    const auto& set = left ? choices.played : choices.occupied;
    const std::int32_t count = left ? choices.playedCount : choices.occupiedCount;
    const std::int32_t among = flag ? count : playSquares - count;
    const std::optional<std::uint32_t> rank = take(bitsFor(among));
    if (!rank) {
        return ReadProblem::CutOff;
    }
    const std::optional<std::size_t> square =
        Choices::squareAt(set, static_cast<std::int32_t>(*rank), flag);
    // The bit width can hold ranks beyond the group: 20 squares take 5 bits, so 20 to 31 match
    // nothing. An empty group also ends here, its rank read as 0 from no bits.
    if (!square) {
        return ReadProblem::OffTheBoard;
    }
    command = Command{left ? CommandKind::Left : CommandKind::Right,
                      static_cast<std::int32_t>(*square) / Board::playSize,
                      static_cast<std::int32_t>(*square) % Board::playSize};
    return ReadProblem::None;
}

}  // namespace vg
