/*
 * Checks the JSON writers against exact expected text, with the rules' own state as input. A small
 * recursive reader, JsonChecker, first tells whether a text is well formed; the tests reach it
 * through isJson, which turns the place of a fault into a readable failure message. Tests on a
 * real battle call setUpScenario and look for telling fragments, since the full text would be
 * long. The others build a log, a forecast or a reply by hand and mostly compare the whole output,
 * so key order and spacing count there as well as the values.
 */
#include "BattleJson.h"

#include "Combat.h"
#include "Forecast.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vg::web {
namespace {

// A strict reader of one JSON value, enough to tell a well-formed text from one with a stray or a
// missing comma, an unescaped character or an unclosed bracket: the page's JSON.parse refuses
// those, and the page then shows nothing of the battle.
class JsonChecker {
public:
    // Holds a view only, so the text must outlive the checker.
    explicit JsonChecker(std::string_view text) : text(text) {}

    // Where the text stops being JSON, or npos where it is one value and nothing after it.
    std::size_t firstFault() {
        // The second test catches text left over after a complete value: in {"a":1}x the object
        // ends at index 7 of 8, and 7 is the fault. A text that breaks off early gives its own
        // length, which still differs from npos.
        if (!value() || at != text.size()) {
            return at;
        }
        return std::string_view::npos;
    }

private:
    // Picks the reader by the first character and leaves `at` just past what was read. No white
    // space is skipped, so a space between tokens counts as a fault.
    bool value() {
        if (at >= text.size()) {
            return false;
        }
        switch (text[at]) {
        case '{':
            return sequence('}', true);
        case '[':
            return sequence(']', false);
        case '"':
            return string();
        default:
            // number() comes last because it may move `at` even when it fails, while word() moves
            // it only on a match.
            return word("true") || word("false") || word("null") || number();
        }
    }
    // Reads an object (keyed) or an array, calling value() again for each element. The closing
    // bracket is accepted straight after the opening one or after a value, but not after a comma:
    // in {"a":1,} the key reader meets the brace at index 7 and refuses it.
    bool sequence(char close, bool keyed) {
        ++at;
        if (at < text.size() && text[at] == close) {
            ++at;
            return true;
        }
        for (;;) {
            if (keyed && !(string() && at < text.size() && text[at++] == ':')) {
                return false;
            }
            if (!value() || at >= text.size()) {
                return false;
            }
            const char next = text[at++];
            if (next == close) {
                return true;
            }
            if (next != ',') {
                // Steps back so that the fault is the offending character itself: in [1 2] it is
                // the space at index 2.
                --at;
                return false;
            }
        }
    }
    // Checks the opening quote itself, because sequence() calls it for a key without looking
    // first.
    bool string() {
        if (at >= text.size() || text[at] != '"') {
            return false;
        }
        for (++at; at < text.size(); ++at) {
            // Unsigned, since a UTF-8 byte above 0x7F can be negative as a plain char and would
            // then pass for a control character.
            const unsigned char c = static_cast<unsigned char>(text[at]);
            if (c < 0x20) {
                return false;
            }
            if (c == '"') {
                ++at;
                return true;
            }
            if (c == '\\') {
                // Consumes the escaped character together with its backslash, so an escaped quote
                // does not end the string.
                ++at;
                if (at >= text.size() ||
                    std::string_view("\"\\/bfnrtu").find(text[at]) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool word(std::string_view w) {
        // substr cuts the length at the end of the text, so a broken-off word such as "tru"
        // compares unequal instead of reading past the end. It needs `at` to be within the text,
        // which value() has checked.
        if (text.substr(at, w.size()) != w) {
            return false;
        }
        at += w.size();
        return true;
    }
    bool number() {
        const std::size_t start = at;
        if (at < text.size() && text[at] == '-') {
            ++at;
        }
        while (at < text.size() &&
               (std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '.')) {
            ++at;
        }
        // The run must end in a digit, which refuses a lone minus and the "01." of the test below.
        // Where nothing was read, the first condition stops text[at - 1] from being evaluated.
        return at > start && text[at - 1] != '-' && text[at - 1] != '.';
    }

    std::string_view text;
    // Index of the next unread character.
    std::size_t at = 0;
};

::testing::AssertionResult isJson(const std::string& text) {
    const std::size_t fault = JsonChecker(text).firstFault();
    if (fault == std::string_view::npos) {
        return ::testing::AssertionSuccess();
    }
    // Shows up to 20 characters before the fault and 60 in all: a fault at 50 prints from index
    // 30.
    return ::testing::AssertionFailure()
           << "not JSON at " << fault << ": " << text.substr(fault > 20 ? fault - 20 : 0, 60);
}

TEST(JsonChecker, RefusesWhatJsonParseRefuses) {
    for (const char* bad : {"{\"a\":1,}", "[1 2]", "[1,,2]", "{\"a\"1}", "\"a\nb\"", "[1",
                            "{\"a\":1}x", "[01.]", "\"\\x\""}) {
        EXPECT_FALSE(isJson(bad)) << bad;
    }
    EXPECT_TRUE(isJson("{\"a\":[1,-2.5,true,null,{},[]],\"b\":\"\\\"\\u0001\"}"));
}

TEST(BattleJson, TheSetUpAsThePageReadsIt) {
    BattleState state;
    setUpScenario(state);
    const std::string json = battleJson(state, false);
    EXPECT_TRUE(isJson(json));
    // The prefix stops after the queue's first entry, the current unit, so the order of the rest
    // is not pinned here.
    EXPECT_TRUE(json.starts_with("{\"current\":1,\"players\":5,\"enemies\":8,\"ended\":false,"
                                 "\"queue\":[1,"))
        << json;
    EXPECT_NE(json.find("{\"id\":1,\"name\":\"Brannoc\",\"player\":true,\"alive\":true,\"hp\":120,"
                        "\"attack\":60,\"defense\":25,\"movement\":26,\"moves\":2,\"charge\":0,"
                        "\"skill\":\"Push Back\",\"gives\":false,\"x\":0,\"y\":10}"),
              std::string::npos)
        << json;
    std::size_t units = 0;
    for (std::size_t at = json.find("{\"id\":"); at != std::string::npos;
         at = json.find("{\"id\":", at + 1)) {
        ++units;
    }
    // The 5 players and 8 enemies of the prefix above.
    EXPECT_EQ(units, 13u);
    EXPECT_TRUE(isJson(battleJson(state, true)));
}

// The ground's factors as short decimals that read back as the rules' own, and every square once.
TEST(BattleJson, TheGroundWithItsFactors) {
    BattleState state;
    setUpScenario(state);
    const std::string json = boardJson(state);
    ASSERT_TRUE(isJson(json));
    std::size_t at = 0;
    for (std::int32_t code = 0; code < 6; ++code) {
        // Each search goes on from the previous find, so the n-th factor in the text must belong
        // to terrain code n.
        at = json.find("\"factor\":", at);
        ASSERT_NE(at, std::string::npos);
        // The length of "factor": with its quotes and colon, which puts `at` on the number's first
        // digit.
        at += 9;
        char* end = nullptr;
        const double factor = std::strtod(json.c_str() + at, &end);
        EXPECT_NEAR(factor, terrainFactor(static_cast<Terrain>(code)), 1e-6) << code;
        // Digits and a point alone (the checker reads no exponent), without a trailing zero.
        const std::string_view written(json.c_str() + at, end);
        EXPECT_EQ(written.find_first_not_of("0123456789."), std::string_view::npos) << written;
        // A trailing zero is refused only after a point: "1.50" fails, while a whole number such
        // as "10" passes.
        EXPECT_TRUE(written.find('.') == std::string_view::npos || written.back() != '0')
            << written;
    }
    const std::size_t terrain = json.find("\"terrain\":[");
    const std::size_t passable = json.find("\"passable\":[");
    ASSERT_NE(terrain, std::string::npos);
    ASSERT_NE(passable, std::string::npos);
    // Relies on the terrain array being written directly before the passable one; anything between
    // them would add to the commas counted.
    const std::string codes = json.substr(terrain, passable - terrain);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), ','), 144);  // 143 between, one after ]
}

TEST(BattleJson, TextsEscapedAsJsonWantsThem) {
    const std::vector<LoggedNotice> log = {
        {"Say \"hi\"", "back\\slash\nnew line\x01", false, false},
    };
    const std::string json = replayedJson(log, 0, nullptr, false);
    EXPECT_TRUE(isJson(json));
    EXPECT_EQ(json, "{\"ended\":false,\"log\":[[\"Say \\\"hi\\\"\",\"back\\\\slash\\u000anew "
                    "line\\u0001\",false]],\"command\":null,\"notices\":[]}");
    EXPECT_EQ(errorJson("a \"quoted\" word"), "{\"error\":\"a \\\"quoted\\\" word\"}");
}

// The log without Exit's question; the last command's own notices from where it began, the
// question among them.
TEST(BattleJson, TheBattlePlayedAgainWithItsLastCommand) {
    const std::vector<LoggedNotice> log = {
        {"Battle Ensues!", "A blow.", true, false},
        {"Exit", "Quit?", false, true},
        {"Game Over", "You lost.", false, false},
    };
    const ShownCommand exit{{CommandKind::Exit, 0, 0}, 3, 0, std::nullopt};
    // The 1 is an index into the whole log, questions counted, so the last command's notices start
    // at "Exit". They carry caption and text alone, without the computer flag that the log's
    // entries have.
    EXPECT_EQ(replayedJson(log, 1, &exit, true),
              "{\"ended\":true,\"log\":[[\"Battle Ensues!\",\"A blow.\",true],[\"Game Over\","
              "\"You lost.\",false]],\"command\":{\"kind\":\"exit\",\"x\":0,\"y\":0,\"unit\":3,"
              "\"target\":0,\"forecast\":null},\"notices\":[[\"Exit\",\"Quit?\"],[\"Game Over\","
              "\"You lost.\"]]}");
    const ShownCommand right{{CommandKind::Right, 3, 9}, 2, 7, std::nullopt};
    // An index equal to the log's size means the command raised no notice.
    EXPECT_EQ(replayedJson(log, 3, &right, false),
              "{\"ended\":false,\"log\":[[\"Battle Ensues!\",\"A blow.\",true],[\"Game Over\","
              "\"You lost.\",false]],\"command\":{\"kind\":\"right\",\"x\":3,\"y\":9,\"unit\":2,"
              "\"target\":7,\"forecast\":null},\"notices\":[]}");
    EXPECT_EQ(replayedJson({}, 0, nullptr, false),
              "{\"ended\":false,\"log\":[],\"command\":null,\"notices\":[]}");
}

// A command named as the battle had it: who acted, who stood on the square, and for a left press
// what it did, the forecast of the battle before it, written as forecastJson writes it.
TEST(BattleJson, ACommandAsTheBattleHadIt) {
    BattleState state;
    setUpScenario(state);
    const Unit& brannoc = state.unit(state.currentUnit);
    const ShownCommand wait = showCommand(state, {CommandKind::Left, brannoc.x, brannoc.y});
    EXPECT_EQ(wait.unit, brannoc.id);
    EXPECT_EQ(wait.target, brannoc.id);
    // ASSERT rather than EXPECT, as the next line dereferences the optional.
    ASSERT_TRUE(wait.forecast);
    EXPECT_EQ(wait.forecast->press, LeftPress::Wait);
    const std::string json = replayedJson({}, 0, &wait, false);
    EXPECT_TRUE(isJson(json));
    const std::string forecast = forecastJson(*wait.forecast);
    EXPECT_NE(json.find("\"unit\":1,\"target\":1,\"forecast\":" + forecast + "}"),
              std::string::npos)
        << json;

    // Nobody stands on this square, which gives target 0; the left press still has a forecast, one
    // that says it is out of range.
    const ShownCommand empty = showCommand(state, {CommandKind::Left, 5, 5});
    EXPECT_EQ(empty.target, 0);
    ASSERT_TRUE(empty.forecast);
    EXPECT_EQ(empty.forecast->press, LeftPress::NotInRange);

    const std::int32_t enemy = state.board.cell(state.unit(13).x, state.unit(13).y).occupant;
    const ShownCommand right =
        showCommand(state, {CommandKind::Right, state.unit(13).x, state.unit(13).y});
    EXPECT_EQ(right.target, enemy);
    EXPECT_FALSE(right.forecast);
    const ShownCommand exit = showCommand(state, {CommandKind::Exit, 0, 0});
    EXPECT_EQ(exit.target, 0);
    EXPECT_FALSE(exit.forecast);
}

// What an attack's numbers leave out: null where nothing, else the units and figures.
TEST(BattleJson, TheForecastsBlockedPushAndCounterFloor) {
    Forecast forecast;
    forecast.press = LeftPress::Attack;
    forecast.nextUnit = 2;
    const std::string plain = forecastJson(forecast);
    EXPECT_TRUE(isJson(plain));
    // An attack left at its defaults gives null for both keys, not objects filled with zeros.
    EXPECT_NE(plain.find("\"next\":2,\"struckBy\":[],\"pushBlocked\":null,\"counterFloor\":null}"),
              std::string::npos)
        << plain;
    // A blocked push of unit 7 with 15 extra towards (2, -1), and a counter of 60. The negative
    // coordinate must come out as it is.
    forecast.attack = {1, 7, 15, 2, -1, 60, true};
    const std::string told = forecastJson(forecast);
    EXPECT_TRUE(isJson(told));
    EXPECT_NE(told.find("\"pushBlocked\":{\"id\":7,\"extra\":15,\"x\":2,\"y\":-1},"
                        "\"counterFloor\":{\"id\":1,\"counter\":60}}"),
              std::string::npos)
        << told;
}

TEST(BattleJson, ForecastAndSquares) {
    BattleState state;
    setUpScenario(state);
    const Unit& brannoc = state.unit(state.currentUnit);
    const std::string wait = forecastJson(forecastLeftPress(state, brannoc.x, brannoc.y));
    EXPECT_TRUE(isJson(wait));
    // 27 is the length of the expected prefix.
    EXPECT_EQ(wait.substr(0, 27), "{\"press\":\"wait\",\"notices\":[");
    // Waiting changes no hit points and no square: no unit for the layer's labels.
    EXPECT_NE(wait.find("\"units\":[],\"changes\":[{\"id\":1,\"before\":{"), std::string::npos)
        << wait;
    EXPECT_EQ(squaresJson({}), "[]");
    // Each square is a pair with x first.
    EXPECT_EQ(squaresJson({{0, 9}, {11, 0}}), "[[0,9],[11,0]]");
    EXPECT_EQ(sharedJson(45), "{\"commands\":45}");
}

// Each computer-side turn carries its target's hp as the blow falls and as the turn leaves it, for
// the page's "120 → 75"; a turn without a blow has none.
TEST(BattleJson, TheReplyWithEachBlowsHitPoints) {
    Reply reply;
    reply.notices = {{6, {"Battle Ensues!", "A blow."}}};
    // The first turn has a walk and a blow on unit 1, from 120 to 75. The second has target 0,
    // which must become null for both the target and its hit points.
    reply.turns = {{6, {{7, 7}, {6, 7}}, 1, 120, 75}, {7, {}, 0, 0, 0}};
    Unit brannoc;
    brannoc.id = 1;
    brannoc.hp = 120;
    brannoc.x = 6;
    brannoc.y = 8;
    Unit struck = brannoc;
    struck.hp = 75;
    // A pair of the unit before and after; only the later state is written, hence "hp":75 below.
    reply.units = {{brannoc, struck}};
    reply.nextUnit = 2;
    const std::string json = replyJson(reply);
    EXPECT_TRUE(isJson(json));
    EXPECT_EQ(json, "{\"notices\":[[\"Battle Ensues!\",\"A blow.\"]],\"units\":[{\"id\":1,"
                    "\"hp\":75,\"x\":6,\"y\":8}],\"turns\":[{\"id\":6,\"walk\":[[7,7],[6,7]],"
                    "\"target\":1,\"targetHp\":[120,75]},{\"id\":7,\"walk\":[],\"target\":null,"
                    "\"targetHp\":null}],\"won\":false,\"lost\":false,\"next\":2}");
}

}  // namespace
}  // namespace vg::web
