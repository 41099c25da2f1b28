#include "Record.h"

#include "CommandCode.h"
#include "Commands.h"
#include "RecordDamage.h"
#include "RecordingView.h"
#include "Scenario.h"
#include "StateDump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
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

TEST(RecordText, IsTheSameInEveryBuildOfTheseRules) {
    // Links made today must read tomorrow: a change of the coding or the check shows here first.
    EXPECT_EQ(recordText(mixed), "2~1~9~wceR1IIGA_g~a7444f3201f4aca8");
    EXPECT_EQ(recordText({}), "2~1~0~~74dfb426c47dcdb4");
}

// The texts 1.0.0 wrote for the same commands read as the same battles, and are what
// formatOneText writes.
TEST(FormatOne, ReadsAsItAlwaysDid) {
    for (const auto& [text, commands] :
         {std::pair{std::string("1~1.0.0~9~wceR1IIGA_g~9083daa022a9dc39"), mixed},
          std::pair{std::string("1~1.0.0~0~~b5b29a4a8ce3d4d1"), std::vector<Command>{}}}) {
        const RecordReading reading = readRecord(text);
        ASSERT_TRUE(reading.ok()) << text << ": " << reading.error;
        EXPECT_EQ(reading.commands, commands);
        EXPECT_EQ(reading.ended, !commands.empty());
        EXPECT_EQ(formatOneText(commands), text);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The records of the won and the lost battle as 1.0.0 wrote them (vellumgard-sim --record), and
// the state dump each ended with then. Where a change of the rules or of the dump shows here,
// rulesVersion is to change with it, and these records are then refused as of other rules.
class RecordOfOneZeroZero : public ::testing::TestWithParam<const char*> {
protected:
    std::string text() const {
        std::string record = readFile(std::string(VG_RECORDS_DIR) + "/" + GetParam() + ".record");
        while (!record.empty() && record.back() == '\n') {
            record.pop_back();
        }
        return record;
    }
    std::string finalDump() const {
        return readFile(std::string(VG_RECORDS_DIR) + "/" + GetParam() + ".final");
    }
};

TEST_P(RecordOfOneZeroZero, ReplaysToTheStateItEndedWith) {
    const std::string record = text();
    ASSERT_EQ(record.rfind("1~1.0.0~", 0), 0u) << record;
    BattleState state;
    SilentView view;
    const RecordReading reading = readRecord(record, state, view);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_TRUE(reading.ended);
    EXPECT_EQ(stateDump(state), finalDump());
    EXPECT_EQ(formatOneText(reading.commands), record);

    // Shared again, it is a record of format 2 of the same battle.
    const std::string again = recordText(reading.commands);
    EXPECT_EQ(again.rfind("2~1~", 0), 0u) << again;
    BattleState replayed;
    const RecordReading readAgain = readRecord(again, replayed, view);
    ASSERT_TRUE(readAgain.ok()) << readAgain.error;
    EXPECT_EQ(readAgain.commands, reading.commands);
    EXPECT_EQ(stateDump(replayed), finalDump());
}

// Every damage of the won battle's record is refused. Many of the same damages to its format 1
// text are other battles that end as it does, which format 1 cannot tell from it: format 2 refuses
// those with the sentence about its check.
TEST_P(RecordOfOneZeroZero, RefusesEveryDamageOfItsCommands) {
    const std::vector<Command> commands = readRecord(text()).commands;
    ASSERT_FALSE(commands.empty());
    const std::vector<test::DamagedRecord> formatOne =
        test::damagedRecords(formatOneText(commands), commandAlphabet);
    const std::vector<test::DamagedRecord> formatTwo =
        test::damagedRecords(recordText(commands), commandAlphabet);
    ASSERT_EQ(formatOne.size(), formatTwo.size());
    std::size_t otherBattles = 0;
    for (std::size_t i = 0; i < formatTwo.size(); ++i) {
        const RecordReading reading = readRecord(formatTwo[i].text);
        EXPECT_FALSE(reading.ok()) << formatTwo[i].how << ": " << formatTwo[i].text;
        EXPECT_TRUE(reading.commands.empty());
        if (readRecord(formatOne[i].text).ok()) {
            ++otherBattles;
            EXPECT_EQ(reading.error, "The record's check does not match its commands: it was "
                                     "changed or damaged on its way.")
                << formatTwo[i].how;
        }
    }
    EXPECT_GT(otherBattles, 0u);
}

INSTANTIATE_TEST_SUITE_P(Battles, RecordOfOneZeroZero, ::testing::Values("win", "lose"),
                         [](const auto& info) { return std::string(info.param); });

TEST(RecordText, WritesNothingAfterTheEndOfTheBattle) {
    EXPECT_EQ(recordText(std::vector<Command>{exitYes, left(0, 9), right(0, 10)}),
              recordText(std::vector<Command>{exitYes}));
}

struct BadRecord {
    const char* name;
    std::string text;  // {v} stands for this game's release version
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
const std::string fiveParts =
    " separated by '~' instead of 5: format, rules, number of commands, commands and check.";
const std::string laterFormat = "This record was written by a later version of Vellumgard (format ";
const std::string noSuchFormat = ", which no version of Vellumgard writes.";
const std::string otherRules = ", and this version of Vellumgard ({v}) has rules 1 only.";
const std::string checkForm = ", is not 16 lower-case hexadecimal digits.";
const std::string checkMismatch =
    "The record's check does not match its commands: it was changed or damaged on its way.";
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecords,
    ::testing::Values(
        BadRecord{"empty", "", "The record is empty."},
        BadRecord{"percentEncoded", "2%7E1~0~~" + zeros,
                  "The record holds '%' at character 2" + onlyUrlSafe},
        BadRecord{"space", "2 ~1~0~~" + zeros,
                  "The record holds a space at character 2" + onlyUrlSafe},
        BadRecord{"lineEnd", "2~1~0~~" + zeros + "\n",
                  "The record holds byte 0x0A at character 24" + onlyUrlSafe},
        BadRecord{"notAscii", "2~1~0~~\xc3\xa9" + zeros,
                  "The record holds byte 0xC3 at character 8" + onlyUrlSafe},
        BadRecord{"noFormat", "~1~0~~" + zeros,
                  "The record does not begin with its format number."},
        BadRecord{"wordForFormat", "v2~1~0~~" + zeros,
                  "The record does not begin with its format number."},
        BadRecord{"laterFormat", "3~1~0~~" + zeros,
                  laterFormat + "3); this one reads formats 1 and 2."},
        BadRecord{"laterFormatOfAnotherShape", "10~anything",
                  laterFormat + "10); this one reads formats 1 and 2."},
        BadRecord{"longFormat", "1000000000000000000000000~anything",
                  laterFormat + "10000000000000000000...); this one reads formats 1 and 2."},
        BadRecord{"formatZero", "0~1~0~~" + zeros, "The record is of format '0'" + noSuchFormat},
        BadRecord{"formatWithALeadingZero", "02~1~0~~" + zeros,
                  "The record is of format '02'" + noSuchFormat},
        BadRecord{"fourParts", "2~1~0~" + zeros, "The record has 4 parts" + fiveParts},
        BadRecord{"sixParts", "2~1~0~~~" + zeros, "The record has 6 parts" + fiveParts},
        BadRecord{"fourPartsOfFormatOne", "1~1.0.0~0~" + zeros,
                  "The record has 4 parts separated by '~' instead of 5: format, game version, "
                  "number of commands, commands and check."},
        BadRecord{"otherRules", "2~2~0~~" + zeros,
                  "The record was played by rules '2'" + otherRules},
        BadRecord{"rulesWithALeadingZero", "2~01~0~~" + zeros,
                  "The record was played by rules '01'" + otherRules},
        BadRecord{"aReleaseForRules", "2~1.0.0~0~~" + zeros,
                  "The record was played by rules '1.0.0'" + otherRules},
        BadRecord{"formatOneOfAnotherRelease", "1~0.9.0~0~~" + zeros,
                  "The record was made by version '0.9.0' of Vellumgard, and this version ({v}) "
                  "replays the format 1 records of version 1.0.0 only."},
        BadRecord{"formatOneOfThisRelease", "1~{v}~0~~" + zeros,
                  "The record was made by version '{v}' of Vellumgard, and this version ({v}) "
                  "replays the format 1 records of version 1.0.0 only."},
        BadRecord{"countNotANumber", "2~1~-1~~" + zeros,
                  "The record's number of commands, '-1', is not a number."},
        BadRecord{"countWithALeadingZero", "2~1~01~8~" + zeros,
                  "The record's number of commands, '01', begins with a zero."},
        BadRecord{"countTooLarge", "2~1~99999999999999999999~~" + zeros,
                  "The record's number of commands, '99999999999999999999', is more than any "
                  "record holds."},
        BadRecord{"dotInCommands", "2~1~1~8.~" + zeros,
                  "The record's commands hold '.', which no command is written with."},
        BadRecord{"checkCutShort", "2~1~1~8~0123456789abc",
                  "The record's check, '0123456789abc'" + checkForm},
        BadRecord{"checkOfSeventeenDigits", "2~1~0~~0" + zeros,
                  "The record's check, '00000000000000000'" + checkForm},
        BadRecord{"checkOfSeventeenDigitsInFormatOne", "1~1.0.0~0~~1" + zeros,
                  "The record's check, '10000000000000000'" + checkForm},
        BadRecord{"checkInCapitals", "2~1~1~8~0123456789ABCDEF",
                  "The record's check, '0123456789ABCDEF'" + checkForm},
        BadRecord{"noCommandsWhereOneIsCounted", "2~1~1~~" + zeros,
                  "The record's commands break off in command 1 of the 1 it counts."},
        BadRecord{"commandCutInTwo", "2~1~1~4~" + zeros,
                  "The record's commands break off in command 1 of the 1 it counts."},
        BadRecord{"fewerThanCounted", "2~1~2~E~" + zeros,
                  "The record's commands break off in command 2 of the 2 it counts."},
        BadRecord{"leftPressOffTheBoard", "2~1~1~c~" + zeros,
                  "The record's command 1 names a square off the board."},
        BadRecord{"rightPressOffTheBoard", "2~1~1~7_~" + zeros,
                  "The record's command 1 names a square off the board."},
        BadRecord{"commandAfterTheEnd", "2~1~2~_w~" + zeros,
                  "The record's command 2 comes after the end of the battle."},
        BadRecord{"moreThanCounted", "2~1~1~8A~" + zeros,
                  "The record holds more commands than the 1 it counts."},
        BadRecord{"bitsAfterTheLastCommand", "2~1~1~9~" + zeros,
                  "The record holds more commands than the 1 it counts."},
        // Commands that end on a character's edge leave no zero bits: a zero character after
        // them is one more text of the same battle.
        BadRecord{"zeroCharacterAfterCommandsOnAnEdge", "2~1~0~A~74dfb426c47dcdb4",
                  "The record holds more commands than the 0 it counts."},
        BadRecord{"zeroCharacterAfterCommandsOnAnEdgeInFormatOne", "1~1.0.0~0~A~b5b29a4a8ce3d4d1",
                  "The record holds more commands than the 0 it counts."},
        BadRecord{"checkOfAnotherBattle", "2~1~1~8~" + zeros, checkMismatch},
        BadRecord{"checkOfAnotherBattleInFormatOne", "1~1.0.0~1~8~" + zeros, checkMismatch}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadRecord, RefusesCommandsThatReadWellUnderAnotherBattlesCheck) {
    // Brannoc moving up or up and right: the same length, both good.
    const std::string up = recordText(std::vector<Command>{left(0, 9)});
    const std::string upRight = recordText(std::vector<Command>{left(1, 9)});
    const std::size_t check = up.rfind('~');
    ASSERT_NE(up.substr(0, check), upRight.substr(0, check));
    EXPECT_EQ(readRecord(up.substr(0, check) + upRight.substr(check)).error,
              "The record's check does not match its commands: it was changed or damaged on its "
              "way.");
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
