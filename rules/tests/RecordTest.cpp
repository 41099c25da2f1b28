#include "Record.h"

#include "Commands.h"
#include "RecordingView.h"
#include "Scenario.h"
#include "StateDump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vg {
namespace {

using test::closeEvent;
using test::noticeEvent;
using test::RecordingView;
using ::testing::ElementsAre;

constexpr Command left(std::int32_t x, std::int32_t y) {
    return Command{CommandKind::Left, x, y};
}
constexpr Command right(std::int32_t x, std::int32_t y) {
    return Command{CommandKind::Right, x, y};
}
constexpr Command exitYes{CommandKind::Exit};

// From the set-up: Brannoc (0, 10) may move to (0, 9) or (1, 9); Ulmi stands on (1, 10), the
// computer's units in the top right, (0, 0) is out of Brannoc's reach and (5, 5) empty.
const std::vector<Command> mixed = {
    right(0, 10),  // Brannoc's information
    right(5, 5),   // an empty square: nothing but the redraw
    left(5, 5),    // "Out of range"
    left(6, 0),    // "Out of Range!": an enemy far away
    left(0, 9),    // Brannoc moves; Ulmi's turn
    left(1, 10),   // Ulmi waits
    left(0, 9),    // Vashel presses Brannoc: the turn passes
    left(3, 10),   // Ennet waits
    exitYes,
};

BattleState setUpBattle() {
    BattleState state;
    setUpScenario(state);
    return state;
}

std::string withVersion(std::string text) {
    for (std::size_t at; (at = text.find("{v}")) != std::string::npos;) {
        text.replace(at, 3, gameVersion());
    }
    return text;
}

TEST(Fnv1a64, GivesThePublishedValues) {
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8ull);
}

// Each list read back from its text is the same list, from the set-up to after an Exit.
class RoundTrip : public ::testing::TestWithParam<std::vector<Command>> {};

TEST_P(RoundTrip, GivesTheSameCommandsBack) {
    const std::vector<Command>& commands = GetParam();
    const std::string text = recordText(commands);
    const RecordReading reading = readRecord(text);
    ASSERT_TRUE(reading.ok()) << text << ": " << reading.error;
    EXPECT_EQ(reading.commands, commands) << text;
    EXPECT_EQ(reading.ended, !commands.empty() && commands.back() == exitYes);
    EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                     "0123456789-_.~"),
              std::string::npos)
        << text;
}

// Every way of coding a press: a played one, a refused one, a right press on a unit and on an
// empty square, in each of the squares' extremes (the first and last of the play area).
INSTANTIATE_TEST_SUITE_P(
    Lists, RoundTrip,
    ::testing::Values(std::vector<Command>{}, std::vector<Command>{exitYes}, mixed,
                      std::vector<Command>{left(0, 0), left(11, 11), right(0, 0), right(11, 11),
                                           right(10, 0), left(0, 10), left(4, 10), exitYes}));

TEST(RecordText, IsTheSameForEveryBuildOfThisVersion) {
    // Links made today must read tomorrow: a change of the coding shows here first.
    EXPECT_EQ(recordText(mixed), withVersion("1~{v}~9~wceR1IIGA_g~9083daa022a9dc39"));
    EXPECT_EQ(recordText({}), withVersion("1~{v}~0~~b5b29a4a8ce3d4d1"));
}

TEST(RecordText, WritesNothingAfterTheEndOfTheBattle) {
    EXPECT_EQ(recordText(std::vector<Command>{exitYes, left(0, 9), right(0, 10)}),
              recordText(std::vector<Command>{exitYes}));
}

struct BadRecord {
    const char* name;
    std::string text;  // {v} stands for this game's version
    std::string sentence;
};

class BadRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecords, AreNamedInOneSentenceAndGiveNoCommands) {
    const RecordReading reading = readRecord(withVersion(GetParam().text));
    EXPECT_EQ(reading.error, withVersion(GetParam().sentence));
    EXPECT_TRUE(reading.commands.empty());
    EXPECT_FALSE(reading.ended);
}

// At the set-up, the squares where a left press is no refusal are (0, 9), Brannoc's (0, 10),
// (1, 9) and the four friends': seven, so three bits after the 0. "E" (000100) is the second,
// Brannoc's wait; "c" (011100) the eighth, which is not there. "8" (111100) is Exit, "_w" two of
// them, "4" (111000) the start of a right press on an empty square, "7_" one on the 256th of 131.
const std::string zeros = "0000000000000000";
const std::string onlyUrlSafe =
    ", and a record is made of letters, digits, '-', '_', '.' and '~' only.";
const std::string fiveParts = " separated by '~' instead of 5: format, game version, number of "
                              "commands, commands and check.";
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecords,
    ::testing::Values(
        BadRecord{"empty", "", "The record is empty."},
        BadRecord{"percentEncoded", "1%7E{v}~0~~" + zeros,
                  "The record holds '%' at character 2" + onlyUrlSafe},
        BadRecord{"space", "1 ~{v}~0~~" + zeros,
                  "The record holds a space at character 2" + onlyUrlSafe},
        BadRecord{"lineEnd", "1~0.9.0~0~~" + zeros + "\n",
                  "The record holds byte 0x0A at character 28" + onlyUrlSafe},
        BadRecord{"notAscii", "1~0.9.0~0~~\xc3\xa9" + zeros,
                  "The record holds byte 0xC3 at character 12" + onlyUrlSafe},
        BadRecord{"noFormat", "~{v}~0~~" + zeros,
                  "The record does not begin with its format number."},
        BadRecord{"wordForFormat", "v1~{v}~0~~" + zeros,
                  "The record does not begin with its format number."},
        BadRecord{"laterFormat", "2~{v}~0~~" + zeros,
                  "The record is of format '2', and this game reads format 1 only."},
        BadRecord{"longFormat", "1000000000000000000000000~anything",
                  "The record is of format '10000000000000000000...', and this game reads format "
                  "1 only."},
        BadRecord{"fourParts", "1~{v}~0~" + zeros, "The record has 4 parts" + fiveParts},
        BadRecord{"sixParts", "1~{v}~0~~~" + zeros, "The record has 6 parts" + fiveParts},
        BadRecord{"otherVersion", "1~0.9.0~0~~" + zeros,
                  "The record was made by version '0.9.0' of the game, and this is version {v}."},
        BadRecord{"countNotANumber", "1~{v}~-1~~" + zeros,
                  "The record's number of commands, '-1', is not a number."},
        BadRecord{"countWithALeadingZero", "1~{v}~01~8~" + zeros,
                  "The record's number of commands, '01', begins with a zero."},
        BadRecord{"countTooLarge", "1~{v}~99999999999999999999~~" + zeros,
                  "The record's number of commands, '99999999999999999999', is more than any "
                  "record holds."},
        BadRecord{"dotInCommands", "1~{v}~1~8.~" + zeros,
                  "The record's commands hold '.', which no command is written with."},
        BadRecord{"checkCutShort", "1~{v}~1~8~0123456789abc",
                  "The record's check, '0123456789abc', is not 16 lower-case hexadecimal digits."},
        BadRecord{"checkInCapitals", "1~{v}~1~8~0123456789ABCDEF",
                  "The record's check, '0123456789ABCDEF', is not 16 lower-case hexadecimal "
                  "digits."},
        BadRecord{"noCommandsWhereOneIsCounted", "1~{v}~1~~" + zeros,
                  "The record's commands break off in command 1 of the 1 it counts."},
        BadRecord{"commandCutInTwo", "1~{v}~1~4~" + zeros,
                  "The record's commands break off in command 1 of the 1 it counts."},
        BadRecord{"fewerThanCounted", "1~{v}~2~E~" + zeros,
                  "The record's commands break off in command 2 of the 2 it counts."},
        BadRecord{"leftPressOffTheBoard", "1~{v}~1~c~" + zeros,
                  "The record's command 1 names a square off the board."},
        BadRecord{"rightPressOffTheBoard", "1~{v}~1~7_~" + zeros,
                  "The record's command 1 names a square off the board."},
        BadRecord{"commandAfterTheEnd", "1~{v}~2~_w~" + zeros,
                  "The record's command 2 comes after the end of the battle."},
        BadRecord{"moreThanCounted", "1~{v}~1~8A~" + zeros,
                  "The record holds more commands than the 1 it counts."},
        BadRecord{"bitsAfterTheLastCommand", "1~{v}~1~9~" + zeros,
                  "The record holds more commands than the 1 it counts."},
        BadRecord{"checkOfAnotherBattle", "1~{v}~1~8~" + zeros,
                  "The record's check does not match the battle it replays: the record was "
                  "changed, or made by other rules."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadRecord, RefusesCommandsThatReadWellUnderAnotherBattlesCheck) {
    // Brannoc moving up or up and right: the same length, both good.
    const std::string up = recordText(std::vector<Command>{left(0, 9)});
    const std::string upRight = recordText(std::vector<Command>{left(1, 9)});
    const std::size_t check = up.rfind('~');
    ASSERT_NE(up.substr(0, check), upRight.substr(0, check));
    EXPECT_EQ(readRecord(up.substr(0, check) + upRight.substr(check)).error,
              "The record's check does not match the battle it replays: the record was changed, "
              "or made by other rules.");
}

// A replay goes through the window's entry points: the player is told what the presses told
// him, in the same order, and the battle ends where the commands end it.
TEST(ReplayCommands, TellsWhatThePressesToldAndStopsAtTheEnd) {
    BattleState live = setUpBattle();
    RecordingView liveView;
    for (const Command& c : mixed) {
        if (c.kind == CommandKind::Left) {
            handleLeftClick(live, liveView, c.x * 60 + 7, c.y * 60 + 59);
        } else if (c.kind == CommandKind::Right) {
            handleRightClick(live, liveView, c.x * 60, c.y * 60 + 31);
        }
    }
    liveView.showNotice(exitQuestion);
    liveView.close();

    BattleState replayed = setUpBattle();
    replayed.unit(1).hp = 1;  // whatever the state held before, the replay starts at the set-up
    RecordingView view;
    std::vector<Command> withMore = mixed;
    withMore.push_back(right(0, 10));
    EXPECT_TRUE(replayCommands(replayed, view, withMore));
    EXPECT_EQ(view.events, liveView.events);
    EXPECT_EQ(stateDump(replayed), stateDump(live));
    EXPECT_THAT(
        std::vector(view.events.end() - 2, view.events.end()),
        ElementsAre(noticeEvent("Exit", "Quit the Program?", NoticeStyle::YesNo), closeEvent()));

    RecordingView firstFive;
    EXPECT_FALSE(replayCommands(replayed, firstFive, std::span(mixed).first(5)));
    EXPECT_EQ(replayed.currentUnit, 2);
}

// Reading with a view replays as it reads: the state and the view's events are those of
// replayCommands, and a record that does not read gives its sentence all the same.
TEST(ReadRecord, WithAViewPlaysTheCommandsAsReplayCommandsDoes) {
    const std::vector<Command> firstSix(mixed.begin(), mixed.begin() + 6);
    for (const std::vector<Command>& commands : {firstSix, mixed}) {
        BattleState replayed;
        RecordingView replayView;
        const bool ended = replayCommands(replayed, replayView, commands);

        BattleState read = setUpBattle();
        read.unit(1).hp = 1;  // whatever the state held before, the reading starts at the set-up
        RecordingView readView;
        const RecordReading reading = readRecord(recordText(commands), read, readView);
        ASSERT_TRUE(reading.ok()) << reading.error;
        EXPECT_EQ(reading.commands, commands);
        EXPECT_EQ(reading.ended, ended);
        EXPECT_EQ(readView.events, replayView.events);
        EXPECT_EQ(stateDump(read), stateDump(replayed));
    }

    std::string changed = recordText(firstSix);
    changed.back() = changed.back() == '0' ? '1' : '0';
    BattleState state;
    RecordingView view;
    EXPECT_EQ(readRecord(changed, state, view).error, readRecord(changed).error);
    EXPECT_FALSE(readRecord(changed, state, view).ok());
}

struct Changes {
    const char* name;
    std::vector<Command> commands;
    std::optional<std::size_t> last;
};

class LastChange : public ::testing::TestWithParam<Changes> {};

TEST_P(LastChange, SkipsRightPressesAndRefusals) {
    EXPECT_EQ(lastChange(GetParam().commands), GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastChange,
    ::testing::Values(Changes{"none", {}, std::nullopt},
                      Changes{"onlyLooksAndRefusals",
                              {right(0, 10), right(5, 5), left(5, 5), left(6, 0)},
                              std::nullopt},
                      Changes{"aMoveThenLooks", {left(0, 9), right(0, 9), left(0, 0)}, 0},
                      Changes{"aWaitAfterAMove", {left(0, 9), left(1, 10), right(2, 10)}, 1},
                      Changes{
                          "aPassToAFriend", {left(0, 9), left(1, 10), left(0, 9), left(11, 11)}, 2},
                      Changes{"theExit", {left(0, 9), exitYes}, 1},
                      Changes{"nothingAfterTheEnd", {left(0, 9), exitYes, left(1, 10)}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChangesBattle, AtTheSetUpForBrannocsTwoMovesHisWaitHisFourFriendsAndExit) {
    const BattleState state = setUpBattle();
    std::vector<Command> changing;
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            for (const Command c : {left(x, y), right(x, y)}) {
                if (changesBattle(state, c)) {
                    changing.push_back(c);
                }
            }
        }
    }
    EXPECT_THAT(changing, ElementsAre(left(0, 9), left(0, 10), left(1, 9), left(1, 10), left(2, 10),
                                      left(3, 10), left(4, 10)));
    EXPECT_TRUE(changesBattle(state, exitYes));
}

}  // namespace
}  // namespace vg
