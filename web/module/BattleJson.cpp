/*
 * Turns the battle, its ground, forecasts and replies into JSON text for the page. Each public
 * function that returns text fills a Json of its own from the top bracket down and moves the text
 * out at the end, so no state is shared between calls. The helpers take the Json by reference and
 * write one value where the caller stands, which lets the same forecast be an answer by itself or
 * a part of a replayed record. showCommand writes nothing: it gathers what replayedJson later
 * prints about a command, and has to see the battle before that command is played.
 */
#include "BattleJson.h"

#include "BoardCopies.h"
#include "Combat.h"
#include "Commands.h"
#include "Turns.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace vg::web {

namespace {

// Appends JSON values and keeps the commas between them.
class Json {
public:
    Json() { text.reserve(1024); }

    // An opening bracket is itself a value, so it may need a comma before it, while the first
    // element inside it needs none. Nothing checks the nesting: the caller pairs the brackets and
    // writes exactly one value after each key.
    Json& open(char bracket) {
        separate();
        text.push_back(bracket);
        first = true;
        return *this;
    }
    // No comma is asked for here, so an empty list comes out as [] and the last element has none
    // after it. Whatever follows the closed value does need one, hence first = false.
    Json& close(char bracket) {
        text.push_back(bracket);
        first = false;
        return *this;
    }
    Json& key(std::string_view name) {
        separate();
        quote(name);
        text.push_back(':');
        first = true;  // the value follows without a comma
        return *this;
    }
    Json& value(std::int32_t number) {
        separate();
        // The longest value, -2147483648, takes 11 characters. to_chars adds no terminator, so the
        // end is taken from result.ptr.
        char digits[12];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, result.ptr);
        return *this;
    }
    // A decimal with up to six places, written without printf's floating-point formatting, which
    // would bring that whole code into the module for the terrain factors.
    Json& value(double number) {
        separate();
        // Rounding to whole millionths comes before the split, so a carry reaches the whole part:
        // 0.9999999 becomes 1000000 millionths and is written as 1. The number has to be finite
        // and below about 9.2e12, or the product does not fit a long long.
        long long millionths = std::llround(std::fabs(number) * 1e6);
        // A negative number that rounds to zero is written as 0, not -0.
        if (number < 0 && millionths != 0) {
            text.push_back('-');
        }
        appendDigits(millionths / 1000000);
        long long fraction = millionths % 1000000;
        if (fraction != 0) {
            text.push_back('.');
            // Writes digits from the tenths down and stops when nothing is left, so there are no
            // trailing zeros but the inner ones stay. For 1.05 the fraction is 50000: place 100000
            // gives 0, place 10000 gives 5, and the text is 1.05.
            for (long long place = 100000; fraction != 0; place /= 10) {
                text.push_back(static_cast<char>('0' + fraction / place));
                fraction %= place;
            }
        }
        return *this;
    }
    Json& value(bool flag) {
        separate();
        text.append(flag ? "true" : "false");
        return *this;
    }
    Json& value(std::string_view string) {
        separate();
        quote(string);
        return *this;
    }
    // Without this overload a string literal would go to value(bool), since the language prefers
    // pointer to bool over a conversion to string_view, and would be written as true.
    Json& value(const char* string) { return value(std::string_view(string)); }
    Json& value(const std::string& string) { return value(std::string_view(string)); }
    Json& null() {
        separate();
        text.append("null");
        return *this;
    }

    // Moves the text out, so this is the last call on a Json.
    std::string take() { return std::move(text); }

private:
    // Writes digits without asking for a comma, because they are part of a number whose comma is
    // already settled. 24 characters hold any long long.
    void appendDigits(long long number) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, result.ptr);
    }

    // Called before every key and value. Writing key a, 1, key b, 2 inside braces gives
    // {"a":1,"b":2}: the brace and each key leave first true, so only the second key gets a comma.
    void separate() {
        if (!first) {
            text.push_back(',');
        }
        first = false;
    }
    // Copies the runs between the characters JSON escapes in one go each: names and notices
    // have none, and the text of every unit is written at every refresh of the page.
    void quote(std::string_view string) {
        text.push_back('"');
        std::size_t from = 0;
        for (std::size_t i = 0; i < string.size(); ++i) {
            // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, count as large and are
            // copied as they are. As negative chars they would pass for control characters and
            // give wrong indexes into hex.
            const unsigned char c = static_cast<unsigned char>(string[i]);
            if (c != '"' && c != '\\' && c >= 0x20) {
                continue;
            }
            text.append(string.substr(from, i - from));
            if (c < 0x20) {
                static constexpr char hex[] = "0123456789abcdef";
                text.append("\\u00");
                text.push_back(hex[c >> 4]);
                text.push_back(hex[c & 0xf]);
            } else {
                text.push_back('\\');
                text.push_back(static_cast<char>(c));
            }
            from = i + 1;
        }
        text.append(string.substr(from));
        text.push_back('"');
    }

    std::string text;
    // True where the next key or value takes no comma: at the start, after an opening bracket and
    // after a key.
    bool first = true;
};

// Indexed by the Terrain code, so the order has to follow the enum's values.
constexpr std::array<const char*, 6> terrainNames = {"Grass", "Mountain", "Tree",
                                                     "Path",  "Water",    "Bridge"};

const char* pressName(LeftPress press) {
    switch (press) {
    case LeftPress::Wait:
        return "wait";
    case LeftPress::Move:
        return "move";
    case LeftPress::MoveEngaged:
        return "moveEngaged";
    case LeftPress::Give:
        return "give";
    case LeftPress::Pass:
        return "pass";
    case LeftPress::Attack:
        return "attack";
    case LeftPress::NotInRange:
        return "notInRange";
    case LeftPress::CannotMove:
        return "cannotMove";
    case LeftPress::EnemyOutOfReach:
        return "enemyOutOfReach";
    }
    // Reached only by a value that is none of the enumerators. With no default in the switch, a
    // compiler can warn when a new kind of press has no name here.
    return "";
}

// Whether the picture shows square (x, y) lit: the mark draws a highlight there, and no unit's
// picture covers it (a unit keeps the mark of the square it stands on).
bool shownLit(const BattleState& state, std::int32_t x, std::int32_t y) {
    const Cell& cell = state.board.cell(x, y);
    if (cell.inRange == 0 || cell.occupant != 0) {
        return false;
    }
    // The mark alone does not decide: the square's images are compared with and without it, so a
    // marked square whose picture stays the same is not reported as lit.
    Cell unmarked = cell;
    unmarked.inRange = 0;
    return terrainImages(cell) != terrainImages(unmarked);
}

// The figures of a unit that a command may change.
void figures(Json& json, const Unit& unit) {
    json.open('{');
    json.key("hp").value(unit.hp);
    json.key("attack").value(unit.attack);
    json.key("defense").value(unit.defense);
    json.key("movement").value(unit.movement);
    json.key("moves").value(reachOf(unit.movement));
    json.key("charge").value(unit.charge);
    json.key("x").value(unit.x);
    json.key("y").value(unit.y);
    json.close('}');
}

// The units whose hp or square changes, as they are left: [{id, hp, x, y}, ...].
void shownChanges(Json& json, const std::vector<UnitChange>& units) {
    json.open('[');
    for (const UnitChange& change : units) {
        const Unit& a = change.after;
        if (a.hp != change.before.hp || a.x != change.before.x || a.y != change.before.y) {
            json.open('{');
            json.key("id").value(a.id);
            json.key("hp").value(a.hp);
            json.key("x").value(a.x);
            json.key("y").value(a.y);
            json.close('}');
        }
    }
    json.close(']');
}

// A unit's id, or null for 0 (none).
void unitOrNull(Json& json, std::int32_t id) {
    if (id != 0) {
        json.value(id);
    } else {
        json.null();
    }
}

void squares(Json& json, const std::vector<Square>& list) {
    json.open('[');
    for (const Square& square : list) {
        json.open('[').value(square.x).value(square.y).close(']');
    }
    json.close(']');
}

}  // namespace

std::string battleJson(const BattleState& state, bool ended) {
    Json json;
    json.open('{');
    json.key("current").value(state.currentUnit);
    json.key("players").value(state.playersAlive);
    json.key("enemies").value(state.enemiesAlive);
    // Taken from the caller, not worked out from the counters: File > Exit ends a battle in which
    // both sides still have living units.
    json.key("ended").value(ended);
    json.key("queue").open('[');
    for (const std::int32_t id : state.turnQueue.ids()) {
        json.value(id);
    }
    json.close(']');
    json.key("lit").open('[');
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            if (shownLit(state, x, y)) {
                json.open('[').value(x).value(y).close(']');
            }
        }
    }
    json.close(']');
    json.key("units").open('[');
    // Every place in the table is written, fallen units too, so the list keeps its length and
    // order through the battle, and "alive" tells them apart.
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const Unit& unit = state.unit(id);
        json.open('{');
        json.key("id").value(unit.id);
        json.key("name").value(unit.name);
        json.key("player").value(unit.isPlayer != 0);
        json.key("alive").value(unit.alive());
        json.key("hp").value(unit.hp);
        json.key("attack").value(unit.attack);
        json.key("defense").value(unit.defense);
        json.key("movement").value(unit.movement);
        json.key("moves").value(reachOf(unit.movement));
        json.key("charge").value(unit.charge);
        json.key("skill").value(skillText(unit));
        json.key("gives").value(unit.canGiveHealth != 0);
        json.key("x").value(unit.x);
        json.key("y").value(unit.y);
        json.close('}');
    }
    json.close(']');
    json.close('}');
    return json.take();
}

std::string boardJson(const BattleState& state) {
    Json json;
    json.open('{');
    json.key("kinds").open('[');
    // An entry's position in "kinds" is its terrain code, which is what the "terrain" list below
    // holds for each square.
    for (std::size_t code = 0; code < terrainNames.size(); ++code) {
        json.open('{');
        json.key("name").value(terrainNames[code]);
        json.key("factor").value(terrainFactor(static_cast<Terrain>(code)));
        json.close('}');
    }
    json.close(']');
    json.key("terrain").open('[');
    // A flat list with x in the outer loop: square (x, y) is at index x * playSize + y, so (2, 3)
    // is at 2 * playSize + 3. "passable" uses the same order, and a reader that swaps x and y gets
    // the board mirrored.
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            json.value(static_cast<std::int32_t>(state.board.cell(x, y).terrain));
        }
    }
    json.close(']');
    json.key("passable").open('[');
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            json.value(state.board.cell(x, y).passable != 0);
        }
    }
    json.close(']');
    json.close('}');
    return json.take();
}

namespace {

// Writes one object into the caller's Json. "next" is a plain number here, 0 included, whereas
// replyJson writes null for 0.
void writeForecast(Json& json, const Forecast& forecast) {
    json.open('{');
    json.key("press").value(pressName(forecast.press));
    json.key("notices").open('[');
    for (const ForecastNotice& notice : forecast.notices) {
        json.open('[').value(notice.caption).value(notice.text).close(']');
    }
    json.close(']');
    json.key("units");
    shownChanges(json, forecast.units);
    json.key("changes").open('[');
    for (const UnitChange& change : forecast.units) {
        json.open('{');
        json.key("id").value(change.after.id);
        json.key("before");
        figures(json, change.before);
        json.key("after");
        figures(json, change.after);
        json.close('}');
    }
    json.close(']');
    json.key("won").value(forecast.won);
    json.key("next").value(forecast.nextUnit);
    json.key("struckBy").open('[');
    for (const std::int32_t id : forecast.struckBy) {
        json.value(id);
    }
    json.close(']');
    const AttackReport& attack = forecast.attack;
    // Null unless the push was blocked and cost extra damage. The object names the defender, the
    // extra damage and the blocking square.
    json.key("pushBlocked");
    if (attack.pushBlockedDamage != 0) {
        json.open('{');
        json.key("id").value(attack.defenderId);
        json.key("extra").value(attack.pushBlockedDamage);
        json.key("x").value(attack.blockedX);
        json.key("y").value(attack.blockedY);
        json.close('}');
    } else {
        json.null();
    }
    // Null unless the counter-attack's damage was floored. The id is the attacker's, the unit that
    // the counter-attack strikes.
    json.key("counterFloor");
    if (attack.counterFloored) {
        json.open('{');
        json.key("id").value(attack.attackerId);
        json.key("counter").value(attack.counterDamage);
        json.close('}');
    } else {
        json.null();
    }
    json.close('}');
}

}  // namespace

std::string forecastJson(const Forecast& forecast) {
    Json json;
    writeForecast(json, forecast);
    return json.take();
}

std::string replyJson(const Reply& reply) {
    Json json;
    json.open('{');
    json.key("notices").open('[');
    for (const ReplyNotice& notice : reply.notices) {
        json.open('[').value(notice.notice.caption).value(notice.notice.text).close(']');
    }
    json.close(']');
    json.key("units");
    shownChanges(json, reply.units);
    json.key("turns").open('[');
    for (const ReplyTurn& turn : reply.turns) {
        json.open('{');
        json.key("id").value(turn.unitId);
        json.key("walk");
        squares(json, turn.walk);
        json.key("target");
        unitOrNull(json, turn.target);
        json.key("targetHp");
        // Both "target" and "targetHp" are null for a turn without a target. Otherwise the pair is
        // the target's hp before and after, so a blow from 100 to 70 gives [100,70].
        if (turn.target == 0) {
            json.null();
        } else {
            json.open('[').value(turn.targetHpBefore).value(turn.targetHpAfter).close(']');
        }
        json.close('}');
    }
    json.close(']');
    json.key("won").value(reply.won);
    json.key("lost").value(reply.lost);
    json.key("next");
    unitOrNull(json, reply.nextUnit);
    json.close('}');
    return json.take();
}

std::string squaresJson(const std::vector<Square>& list) {
    Json json;
    squares(json, list);
    return json.take();
}

// `before` must be the battle as it stood when the command was pressed: the unit, the target and
// the forecast are all read from it and would be wrong once the command has been played.
ShownCommand showCommand(const BattleState& before, const Command& command) {
    ShownCommand shown{command, before.currentUnit, 0, std::nullopt};
    // Exit has no square, and a press off the play area has no occupant to look up. Both return
    // with target 0 and no forecast, before the board is read.
    if (command.kind == CommandKind::Exit || !Board::contains(command.x, command.y) ||
        command.x >= Board::playSize || command.y >= Board::playSize) {
        return shown;
    }
    shown.target = before.board.cell(command.x, command.y).occupant;
    const Unit& current = before.unit(before.currentUnit);
    // A forecast is made just for a left press while a living player-side unit is current; other
    // commands keep it empty, which replayedJson writes as null.
    if (command.kind == CommandKind::Left && current.alive() && current.isPlayer == 1) {
        shown.forecast = forecastLeftPress(before, command.x, command.y);
    }
    return shown;
}

// `lastFrom` is the index of the last command's first notice and is ignored when `last` is null.
// With five notices and lastFrom 3, "notices" holds those at 3 and 4, questions included, while
// "log" goes through all five and leaves questions out.
std::string replayedJson(std::span<const LoggedNotice> notices, std::size_t lastFrom,
                         const ShownCommand* last, bool ended) {
    Json json;
    json.open('{');
    json.key("ended").value(ended);
    json.key("log").open('[');
    for (const LoggedNotice& notice : notices) {
        if (!notice.question) {
            json.open('[').value(notice.caption).value(notice.text).value(notice.computer);
            json.close(']');
        }
    }
    json.close(']');
    json.key("command");
    if (last) {
        // Indexed by the value of CommandKind, so the order has to follow that enum, and a new
        // kind needs a name here or the index runs past the end.
        static constexpr std::array<const char*, 3> kinds = {"left", "right", "exit"};
        json.open('{');
        json.key("kind").value(kinds[static_cast<std::size_t>(last->command.kind)]);
        json.key("x").value(last->command.x);
        json.key("y").value(last->command.y);
        json.key("unit").value(last->unit);
        json.key("target").value(last->target);
        json.key("forecast");
        if (last->forecast) {
            writeForecast(json, *last->forecast);
        } else {
            json.null();
        }
        json.close('}');
    } else {
        json.null();
    }
    json.key("notices").open('[');
    for (std::size_t i = last ? lastFrom : notices.size(); i < notices.size(); ++i) {
        json.open('[').value(notices[i].caption).value(notices[i].text).close(']');
    }
    json.close(']');
    json.close('}');
    return json.take();
}

std::string sharedJson(std::size_t commands) {
    Json json;
    json.open('{');
    // The cast picks the integer overload; a size_t would be ambiguous between int32_t, double and
    // bool. The count has to fit an int32_t.
    json.key("commands").value(static_cast<std::int32_t>(commands));
    json.close('}');
    return json.take();
}

// The sentence is escaped like any other string, so it may contain quotes or line breaks. The
// "error" key is what tells this answer from the others.
std::string errorJson(std::string_view sentence) {
    Json json;
    json.open('{');
    json.key("error").value(sentence);
    json.close('}');
    return json.take();
}

}  // namespace vg::web
