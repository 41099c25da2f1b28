/*
 * Turns a battle into text and that text into a 64-bit check. stateDump gathers its lines in a
 * Text, and both writeStateDump and stateCheck work from the result, so a changed label, separator
 * or listing order changes the check too. Terrain, names and ability flags are not written, so
 * states that differ only there dump alike.
 */
#include "StateDump.h"

#include <charconv>
#include <ostream>
#include <string>
#include <string_view>

namespace vg {

namespace {

// Builds the dump in memory: a tool that prints the state after every press writes it in one go,
// and a build without streams takes the text as it is.
class Text {
public:
    Text() { text.reserve(2048); }

    Text& operator<<(std::string_view s) {
        text.append(s);
        return *this;
    }
    Text& operator<<(char c) {
        text.push_back(c);
        return *this;
    }
    Text& operator<<(std::int32_t value) {
        // Holds the longest value, -2147483648, at 11 characters, so to_chars cannot run out of
        // room and its error code needs no look.
        char digits[12];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, result.ptr);
        return *this;
    }
    // Moves the buffer out, so this is the last call on a Text.
    std::string take() { return std::move(text); }

private:
    std::string text;
};

}  // namespace

std::string stateDump(const BattleState& state) {
    Text t;
    t << "state\tcurrent=" << state.currentUnit << "\tplayers=" << state.playersAlive
      << "\tenemies=" << state.enemiesAlive << "\tqueue=";
    // Empty before the first item and set after it, so ids 1, 2, 6 give "1,2,6" with no comma at
    // either end.
    std::string_view separator;
    for (std::int32_t id : state.turnQueue.ids()) {
        t << separator << id;
        separator = ",";
    }
    t << '\n';

    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const Unit& u = state.unit(id);
        t << "unit\t" << id << "\thp=" << u.hp << "\tattack=" << u.attack
          << "\tdefense=" << u.defense << "\tmovement=" << u.movement << "\tx=" << u.x
          << "\ty=" << u.y << "\tanchorX=" << u.anchorX << "\tanchorY=" << u.anchorY
          << "\tcharge=" << u.charge << '\n';
    }

    t << "marks\t";
    separator = {};
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            if (state.board.cell(x, y).inRange != 0) {
                t << separator << x << ',' << y;
                separator = " ";
            }
        }
    }
    t << '\n';

    t << "occupants\t";
    separator = {};
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            const std::int32_t o = state.board.cell(x, y).occupant;
            if (o != 0) {
                t << separator << x << ',' << y << '=' << o;
                separator = " ";
            }
        }
    }
    t << '\n';
    return t.take();
}

void writeStateDump(const BattleState& state, std::ostream& out) {
    const std::string text = stateDump(state);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // Goes through unsigned char because a negative char would be sign-extended and flip the
        // upper 56 bits too, giving another hash where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::uint64_t stateCheck(const BattleState& state) {
    return fnv1a64(stateDump(state));
}

}  // namespace vg
