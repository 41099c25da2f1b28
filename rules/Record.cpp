/*
 * Writes a battle's commands as a short text and reads them back by replaying them. A press is
 * stored not as coordinates but as a rank among the squares of its kind in the state it meets.
 * Writer and reader must therefore start from the same scenario, build Choices from the same state
 * and play each command before handling the next; if the two states drift apart, the later bits
 * mean something else. A hash of the final state closes the text and is compared after the replay.
 * EndWatch tells the loops when the battle is over.
 */
#include "Record.h"

#include "Commands.h"
#include "Scenario.h"
#include "StateDump.h"

#include <array>
#include <charconv>
#include <cstdio>

#ifndef VG_GAME_VERSION
#error "VG_GAME_VERSION must name the game's version (rules/CMakeLists.txt defines it)"
#endif

namespace vg {

namespace {

// Not in the alphabet below, so the coded commands can never contain it.
constexpr char separator = '~';
// The message in readRecord spells this number out as 5 and names the parts, so change them
// together.
constexpr std::size_t partCount = 5;
constexpr std::int32_t playSquares = Board::playSize * Board::playSize;  // 144
constexpr std::size_t checkDigits = 16;
constexpr int bitsPerCharacter = 6;
// A character's position is its six-bit value: 'A' is 0, 'a' 26, '0' 52, '_' 63. Reordering it
// would change what every existing record says.
constexpr std::string_view alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Forwards to the caller's view and notes the close, after which nothing may be played.
class EndWatch final : public BattleView {
public:
    explicit EndWatch(BattleView& inner) : inner(inner) {}

    bool showNotice(const Notice& notice) override { return inner.showNotice(notice); }
    void redraw() override { inner.redraw(); }
    void close() override {
        ended = true;
        inner.close();
    }

    bool ended = false;

private:
    BattleView& inner;
};

// The squares a command is coded among, in the state it is played on: which squares of the play
// area are no refusal for a left press and which hold a unit, column by column.
struct Choices {
    std::array<std::uint8_t, playSquares> played{};
    std::array<std::uint8_t, playSquares> occupied{};
    std::int32_t playedCount = 0;
    std::int32_t occupiedCount = 0;

    // Asks leftPressOn about all 144 squares, so its precondition holds here too: the current unit
    // must be a living player-side unit.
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

    // Column by column: (2, 5) is 2 * 12 + 5 = 29. decode undoes this with a division and a
    // remainder by playSize.
    static std::size_t squareIndex(std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(x * Board::playSize + y);
    }

    // The position of square `square` among those whose flag in `set` is `flag`.
    static std::int32_t rankOf(const std::array<std::uint8_t, playSquares>& set, std::size_t square,
                               std::uint8_t flag) {
        std::int32_t rank = 0;
        // Counts only squares before this one, so the first match has rank 0. With flags 0 1 1 0
        // 1, square 4 has rank 2 among the ones.
        for (std::size_t i = 0; i < square; ++i) {
            rank += set[i] == flag ? 1 : 0;
        }
        return rank;
    }

    // The square at position `rank` among those whose flag in `set` is `flag`, or nothing.
    static std::optional<std::size_t> squareAt(const std::array<std::uint8_t, playSquares>& set,
                                               std::int32_t rank, std::uint8_t flag) {
        for (std::size_t i = 0; i < set.size(); ++i) {
            // The rank goes down only on a matching square, because && skips the second half
            // otherwise. Rank 2 in flags 0 1 1 0 1 finds square 4; a rank past the last match
            // finds nothing.
            if (set[i] == flag && rank-- == 0) {
                return i;
            }
        }
        return std::nullopt;
    }
};

// The fewest bits that hold `count` different values: none for one.
int bitsFor(std::int32_t count) {
    // 2 values take 1 bit, 9 take 4 and 144 take 8. A count of 0 gives 0 bits as well.
    int bits = 0;
    while ((std::int32_t{1} << bits) < count) {
        ++bits;
    }
    return bits;
}

// Packs bits into characters, six to each, highest bit first. Putting the two bits 10 and
// finishing gives 100000, which is 32 and so 'g'.
class BitWriter {
public:
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            pending = (pending << 1) | ((value >> i) & 1u);
            if (++pendingBits == bitsPerCharacter) {
                text.push_back(alphabet[pending]);
                pending = 0;
                pendingBits = 0;
            }
        }
    }
    // The characters, the last one filled up with zero bits.
    std::string finish() {
        // Nothing is added when the bits already end on a whole character, so no commands at all
        // give an empty text.
        if (pendingBits > 0) {
            put(0, bitsPerCharacter - pendingBits);
        }
        // Moves the text out, so this is the last call on a writer.
        return std::move(text);
    }

private:
    std::string text;
    std::uint32_t pending = 0;
    int pendingBits = 0;
};

class BitReader {
public:
    // Precondition: every character of `text` is one of the alphabet.
    explicit BitReader(std::string_view text) {
        sextets.reserve(text.size());
        for (const char c : text) {
            // A character outside the alphabet would turn into a wrong value here without notice,
            // which is why readRecord checks the text beforehand.
            sextets.push_back(static_cast<std::uint8_t>(alphabet.find(c)));
        }
    }

    // The next `bits` bits, or nothing when the text ends first.
    std::optional<std::uint32_t> take(int bits) {
        // Tested before anything is read, so a failed take leaves the position alone. Taking 0
        // bits succeeds even at the end of the text, which a choice among one square relies on.
        if (bits > static_cast<int>(left())) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < bits; ++i, ++position) {
            // Bit 0 is the top bit of the first character, with shift 5; bit 8 lies in the second
            // character with shift 3.
            const int shift = bitsPerCharacter - 1 - static_cast<int>(position % bitsPerCharacter);
            value = (value << 1) | ((sextets[position / bitsPerCharacter] >> shift) & 1u);
        }
        return value;
    }
    std::size_t left() const { return sextets.size() * bitsPerCharacter - position; }

private:
    std::vector<std::uint8_t> sextets;
    std::size_t position = 0;
};

// Needs the state as it is before the command is played. The kinds are written 0 for a left press
// that acts, 10 for a refused one, 110 for a right press on a unit, 1110 for one on an empty
// square and 1111 for Exit. None of these begins another, so the reader knows where each ends.
void encode(BitWriter& out, const BattleState& state, const Command& command) {
    if (command.kind == CommandKind::Exit) {
        out.put(0b1111, 4);
        return;
    }
    const Choices choices(state);
    const std::size_t square = Choices::squareIndex(command.x, command.y);
    if (command.kind == CommandKind::Left) {
        const std::uint8_t played = choices.played[square];
        // The size of the press's own group sets the width of its rank. With 9 squares that act,
        // such a press takes 1 + 4 bits; a refused one is among the other 135 and takes 2 + 8.
        const std::int32_t among = played ? choices.playedCount : playSquares - choices.playedCount;
        out.put(played ? 0b0 : 0b10, played ? 1 : 2);
        out.put(static_cast<std::uint32_t>(Choices::rankOf(choices.played, square, played)),
                bitsFor(among));
        return;
    }
    const std::uint8_t occupied = choices.occupied[square];
    const std::int32_t among =
        occupied ? choices.occupiedCount : playSquares - choices.occupiedCount;
    out.put(occupied ? 0b110 : 0b1110, occupied ? 3 : 4);
    out.put(static_cast<std::uint32_t>(Choices::rankOf(choices.occupied, square, occupied)),
            bitsFor(among));
}

// Why a command could not be decoded.
enum class DecodeProblem { None, CutOff, OffTheBoard };

DecodeProblem decode(BitReader& in, const BattleState& state, Command& command) {
    // The kind: up to three 1 bits before a 0, four 1 bits for Exit.
    int ones = 0;
    // Stops at four ones because Exit has no closing 0; reading on would eat into the next
    // command.
    for (; ones < 4; ++ones) {
        const std::optional<std::uint32_t> bit = in.take(1);
        if (!bit) {
            return DecodeProblem::CutOff;
        }
        if (*bit == 0) {
            break;
        }
    }
    if (ones == 4) {
        command = Command{CommandKind::Exit};
        return DecodeProblem::None;
    }
    const Choices choices(state);
    // 0 or 1 ones mean a left press, 2 or 3 a right press; an even number picks the flagged
    // squares, an odd one the rest.
    const bool left = ones < 2;
    const std::uint8_t flag = ones % 2 == 0 ? 1 : 0;  // played or occupied: 0 and 110
    const auto& set = left ? choices.played : choices.occupied;
    const std::int32_t count = left ? choices.playedCount : choices.occupiedCount;
    const std::int32_t among = flag ? count : playSquares - count;
    const std::optional<std::uint32_t> rank = in.take(bitsFor(among));
    if (!rank) {
        return DecodeProblem::CutOff;
    }
    const std::optional<std::size_t> square =
        Choices::squareAt(set, static_cast<std::int32_t>(*rank), flag);
    // A rank can exceed its group because widths are rounded up: 9 squares take 4 bits, and 9 to
    // 15 then name none. An empty group ends here too, with rank 0.
    if (!square) {
        return DecodeProblem::OffTheBoard;
    }
    command = Command{left ? CommandKind::Left : CommandKind::Right,
                      static_cast<std::int32_t>(*square) / Board::playSize,
                      static_cast<std::int32_t>(*square) % Board::playSize};
    return DecodeProblem::None;
}

std::string checkText(std::uint64_t check) {
    char digits[checkDigits + 1];
    // Padded with zeros to full width, so that readRecord can compare two checks as text. The
    // extra byte in the buffer is for the terminating zero.
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(check));
    return std::string(digits, checkDigits);
}

bool urlSafe(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

// A part of the record as a sentence quotes it: in quotes, and cut where it is too long to read.
std::string quoted(std::string_view part) {
    constexpr std::size_t longest = 20;
    std::string text = "'";
    text.append(part.substr(0, longest));
    text.append(part.size() > longest ? "...'" : "'");
    return text;
}

// A character that is not URL-safe, named so that any byte can be shown.
std::string characterName(char c) {
    if (c == ' ') {
        return "a space";
    }
    // Bytes from 0x80 up fail this test whether char is signed or not, and so are shown in
    // hexadecimal.
    if (c > ' ' && c < 0x7f) {
        return std::string("'") + c + "'";
    }
    char code[16];
    // Going through unsigned char keeps a negative char from printing as a long run of Fs: byte
    // 0xE9 shows as 0xE9.
    std::snprintf(code, sizeof code, "byte 0x%02X",
                  static_cast<unsigned>(static_cast<unsigned char>(c)));
    return code;
}

// Empty text is refused, so a missing format or count is caught here as well.
bool allDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The reading carries no commands, even when some were already replayed before the failure.
RecordReading failure(std::string sentence) {
    RecordReading reading;
    reading.error = std::move(sentence);
    return reading;
}

std::string commandNumber(std::uint64_t index) {
    return "command " + std::to_string(index + 1);
}

}  // namespace

std::string_view gameVersion() {
    return VG_GAME_VERSION;
}

// Presses go through the same pixel handlers as real ones, so a left press includes the computer's
// turns. While the battle runs, the next command thus meets a player-side unit, as Choices
// requires.
void playCommand(BattleState& state, BattleView& view, const Command& command) {
    switch (command.kind) {
    case CommandKind::Left:
        handleLeftClick(state, view, squareCentre(command.x), squareCentre(command.y));
        break;
    case CommandKind::Right:
        handleRightClick(state, view, squareCentre(command.x), squareCentre(command.y));
        break;
    case CommandKind::Exit:
        // The answer is ignored: a recorded Exit always closes the view.
        view.showNotice(exitQuestion);
        view.close();
        break;
    }
}

// Ask before the command is played, since the answer depends on the state the press meets.
bool changesBattle(const BattleState& state, const Command& command) {
    switch (command.kind) {
    case CommandKind::Left:
        return !isRefusal(leftPressOn(state, command.x, command.y));
    case CommandKind::Right:
        return false;
    case CommandKind::Exit:
        return true;
    }
    return false;
}

bool replayCommands(BattleState& state, BattleView& view, std::span<const Command> commands) {
    // Whatever the caller's state held is dropped; a replay starts from the set-up scenario.
    state = BattleState{};
    setUpScenario(state);
    EndWatch watch(view);
    for (const Command& command : commands) {
        // Commands after the end are passed over silently here, whereas readRecord refuses them.
        if (watch.ended) {
            break;
        }
        playCommand(state, watch, command);
    }
    return watch.ended;
}

std::optional<std::size_t> lastChange(std::span<const Command> commands) {
    BattleState state;
    setUpScenario(state);
    SilentView silent;
    EndWatch watch(silent);
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < commands.size() && !watch.ended; ++i) {
        // Has to come before playCommand alters the state. A move followed by a right press and a
        // refused press gives index 0; if no command changes anything, the result is empty.
        if (changesBattle(state, commands[i])) {
            last = i;
        }
        playCommand(state, watch, commands[i]);
    }
    return last;
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // FNV-1a mixes the byte in before multiplying, and the product is meant to wrap at 64
        // bits. The cast keeps bytes above 0x7F from being sign-extended into the hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::uint64_t stateCheck(const BattleState& state) {
    // The check covers the dump's text, so a change to the dump's format alone would make existing
    // records fail.
    return fnv1a64(stateDump(state));
}

std::string recordText(std::span<const Command> commands) {
    BattleState state;
    setUpScenario(state);
    SilentView silent;
    EndWatch watch(silent);
    BitWriter bits;
    std::size_t written = 0;
    for (; written < commands.size() && !watch.ended; ++written) {
        // Encoded before it is played, because the reader will decode it in this same state.
        encode(bits, state, commands[written]);
        playCommand(state, watch, commands[written]);
    }
    std::string text = std::to_string(recordFormat);
    text += separator;
    text += gameVersion();
    text += separator;
    // The number actually written, which is less than commands.size() when the battle ended early;
    // the reader would refuse the surplus.
    text += std::to_string(written);
    text += separator;
    text += bits.finish();
    text += separator;
    text += checkText(stateCheck(state));
    return text;
}

RecordReading readRecord(std::string_view text) {
    BattleState state;
    SilentView silent;
    return readRecord(text, state, silent);
}

// The checks on the text all come before `state` is reset, so a malformed record leaves the
// caller's battle alone. A failure during the replay leaves `state` and `view` with what was
// played up to then.
RecordReading readRecord(std::string_view text, BattleState& state, BattleView& view) {
    if (text.empty()) {
        return failure("The record is empty.");
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!urlSafe(text[i])) {
            return failure("The record holds " + characterName(text[i]) + " at character " +
                           std::to_string(i + 1) +
                           ", and a record is made of letters, digits, '-', '_', '.' and '~' "
                           "only.");
        }
    }

    // The format comes first and alone decides how the rest is read.
    const std::string_view format = text.substr(0, text.find(separator));
    if (!allDigits(format)) {
        return failure("The record does not begin with its format number.");
    }
    // Compared as text, so a format number with a leading zero is refused too.
    if (format != std::to_string(recordFormat)) {
        return failure("The record is of format " + quoted(format) +
                       ", and this game reads format " + std::to_string(recordFormat) + " only.");
    }

    std::array<std::string_view, partCount> parts;
    std::size_t count = 0;
    for (std::size_t start = 0;; ++count) {
        const std::size_t end = text.find(separator, start);
        // Parts past the fifth are counted for the message but not stored. A trailing '~' counts
        // as opening one more, empty part.
        if (count < partCount) {
            parts[count] = text.substr(start, end == std::string_view::npos ? end : end - start);
        }
        if (end == std::string_view::npos) {
            ++count;
            break;
        }
        start = end + 1;
    }
    if (count != partCount) {
        return failure("The record has " + std::to_string(count) +
                       " parts separated by '~' instead of 5: format, game version, number of "
                       "commands, commands and check.");
    }
    const auto [formatPart, version, countText, commandText, checkPart] = parts;

    if (version != gameVersion()) {
        return failure("The record was made by version " + quoted(version) +
                       " of the game, and this is version " + std::string(gameVersion()) + ".");
    }
    if (!allDigits(countText)) {
        return failure("The record's number of commands, " + quoted(countText) +
                       ", is not a number.");
    }
    // One way of writing each number, so that a record read is the record its commands write.
    if (countText.size() > 1 && countText.front() == '0') {
        return failure("The record's number of commands, " + quoted(countText) +
                       ", begins with a zero.");
    }
    std::uint64_t commandCount = 0;
    // The text is known to be all digits by now, so the only failure left is a number too large
    // for 64 bits.
    if (std::from_chars(countText.data(), countText.data() + countText.size(), commandCount).ec !=
        std::errc()) {
        return failure("The record's number of commands, " + quoted(countText) +
                       ", is more than any record holds.");
    }
    if (const std::size_t bad = commandText.find_first_not_of(alphabet);
        bad != std::string_view::npos) {
        return failure("The record's commands hold '" + std::string(1, commandText[bad]) +
                       "', which no command is written with.");
    }
    if (checkPart.size() != checkDigits ||
        checkPart.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return failure("The record's check, " + quoted(checkPart) +
                       ", is not 16 lower-case hexadecimal digits.");
    }

    state = BattleState{};
    setUpScenario(state);
    EndWatch watch(view);
    BitReader bits(commandText);
    RecordReading reading;
    // Each command takes at least one bit, so an inflated count runs into CutOff instead of
    // looping on. A count of 0 skips the loop, and the check is then that of the scenario as set
    // up.
    for (std::uint64_t i = 0; i < commandCount; ++i) {
        // Tested before decoding, because after the end there may be no living player-side unit
        // for Choices to ask about.
        if (watch.ended) {
            return failure("The record's " + commandNumber(i) +
                           " comes after the end of the battle.");
        }
        Command command;
        switch (decode(bits, state, command)) {
        case DecodeProblem::CutOff:
            return failure("The record's commands break off in " + commandNumber(i) + " of the " +
                           std::to_string(commandCount) + " it counts.");
        case DecodeProblem::OffTheBoard:
            return failure("The record's " + commandNumber(i) + " names a square off the board.");
        case DecodeProblem::None:
            break;
        }
        // Must precede the next decode, whose ranks refer to the state this command leaves.
        playCommand(state, watch, command);
        reading.commands.push_back(command);
    }
    // What the writer leaves after the last command is the last character's zero bits.
    if (bits.left() >= bitsPerCharacter || bits.take(static_cast<int>(bits.left())) != 0u) {
        // Six or more bits left mean an unused character; fewer must all be zero, as the writer's
        // filling is. Five bits of commands, for example, leave one zero.
        return failure("The record holds more commands than the " + std::to_string(commandCount) +
                       " it counts.");
    }
    if (checkText(stateCheck(state)) != checkPart) {
        return failure("The record's check does not match the battle it replays: the record was "
                       "changed, or made by other rules.");
    }
    reading.ended = watch.ended;
    return reading;
}

}  // namespace vg
