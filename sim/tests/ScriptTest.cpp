/*
 * Feeds battle scripts to runScript and checks the status, the printed lines and the error text
 * that come back. Short scripts go through run, which wraps them in string streams, and lines cuts
 * the output up for comparison. Scripts with a bad line come from a table of BadLine parameters,
 * and ScriptReader is also driven directly, without a battle. The recorded battles are read from
 * VG_BATTLES_DIR, where a .script file holds the commands and the .expected file of the same name
 * holds the output they must give.
 */
#include "Script.h"
#include "ScriptReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vg::sim {

// GoogleTest finds this by argument-dependent lookup, which does not look into the unnamed
// namespace below, so it has to stand outside it. A failed comparison of commands then reads like
// "left 0 719"; x and y are printed for exit and state too, although those take no coordinates.
void PrintTo(const ScriptCommand& c, std::ostream* out) {
    *out << (c.kind == ScriptCommand::Kind::Left    ? "left "
             : c.kind == ScriptCommand::Kind::Right ? "right "
             : c.kind == ScriptCommand::Kind::Exit  ? "exit "
                                                    : "state ")
         << c.x << ' ' << c.y;
}

namespace {

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runScript(in, out, err);
    return Outcome{status, out.str(), err.str()};
}

// getline drops the '\n' and keeps blank lines as "", while empty text gives an empty vector. Text
// with and without a final newline gives the same result, so comparisons made through here do not
// notice a missing last newline.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        result.push_back(line);
    }
    return result;
}

struct BadLine {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    std::string script;
    std::string message;
};

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheLineAndStopWithStatusTwo) {
    const BadLine& c = GetParam();
    const Outcome r = run(c.script);
    EXPECT_EQ(r.status, exitBadScript);
    // The whole error stream is compared, so a second message after the first would fail as well.
    EXPECT_EQ(r.err, c.message + "\n");
}

// Every script starts with a good press (its redraw must survive the error) and counts blank and
// comment lines.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        BadLine{"unknownCommand", "right 1 1\nmiddle 3 4\n",
                "vellumgard-sim: line 2: unknown command 'middle' (expected left, right, exit or "
                "state)"},
        BadLine{
            "commandsAreCaseSensitive", "right 1 1\n\nLEFT 3 4\n",
            "vellumgard-sim: line 3: unknown command 'LEFT' (expected left, right, exit or state)"},
        BadLine{"missingToken", "right 1 1\n# comment\n\t\nleft 5\n",
                "vellumgard-sim: line 4: 'left' needs two coordinates X Y"},
        BadLine{"missingBoth", "right 1 1\nright\n",
                "vellumgard-sim: line 2: 'right' needs two coordinates X Y"},
        BadLine{"extraToken", "right 1 1\nleft 5 6 7\n",
                "vellumgard-sim: line 2: unexpected '7' after 'left X Y'"},
        BadLine{"stateTakesNothing", "right 1 1\nstate now\n",
                "vellumgard-sim: line 2: 'state' takes no arguments, got 'now'"},
        BadLine{"exitTakesNothing", "right 1 1\nexit yes\n",
                "vellumgard-sim: line 2: 'exit' takes no arguments, got 'yes'"},
        BadLine{"notAnInteger", "right 1 1\nleft 1.5 2\n",
                "vellumgard-sim: line 2: '1.5' is not an integer"},
        BadLine{"hexIsNotDecimal", "right 1 1\nleft 0x10 2\n",
                "vellumgard-sim: line 2: '0x10' is not an integer"},
        BadLine{"signAlone", "right 1 1\nright - 2\n",
                "vellumgard-sim: line 2: '-' is not an integer"},
        BadLine{"word", "right 1 1\nright 2 y\n", "vellumgard-sim: line 2: 'y' is not an integer"},
        BadLine{"tooLarge", "right 1 1\nleft 720 0\n",
                "vellumgard-sim: line 2: coordinate 720 is outside 0..719"},
        BadLine{"negative", "right 1 1\nleft 0 -1\n",
                "vellumgard-sim: line 2: coordinate -1 is outside 0..719"},
        BadLine{"hugeNumber", "right 1 1\nleft 99999999999999999999999 0\n",
                "vellumgard-sim: line 2: coordinate 99999999999999999999999 is outside 0..719"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Script, KeepsWhatWasPrintedBeforeABadLineAndNothingAfter) {
    const Outcome r = run("right 1 1\nright 1 1\nbogus\nright 1 1\n");
    EXPECT_EQ(r.out, "redraw\nredraw\n");
}

TEST(Script, AcceptsBlanksTabsCommentsAndWindowsLineEnds) {
    // The press "+30 0630" must be read as decimal 30 and 630, which is square (0,10), where unit
    // 1 stands: squares are 60 pixels wide, as the anchors in the state dump show. Taken as octal,
    // 0630 would be 408 and fall on the empty square (0,6), so no unit information would appear.
    const Outcome r = run("  # set-up\n\n\t left\t0  \t719 \r\n   #\tleft 0 0\nright +30 0630\n");
    EXPECT_EQ(r.status, exitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(lines(r.out), ::testing::ElementsAre(
                                  "notice\tOk\tNO\tOut of range", "redraw",
                                  "notice\tOkTopmost\tUnit Information\tPlayer Name: Brannoc, HP: "
                                  "120, Attack: 60, Defense: 25,  Movement:2,  Special Skill: Push "
                                  "Back, Charge: 0",
                                  "redraw"));
}

TEST(Script, StateDumpsTheBattleAsItStarts) {
    const Outcome r = run("state\n");
    const std::vector<std::string> out = lines(r.out);
    // One state line, 13 units, the marks and the occupants make 16. This is an ASSERT because the
    // checks below index up to out[15].
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[0],
              "state\tcurrent=1\tplayers=5\tenemies=8\tqueue=1,2,3,4,5,6,7,8,9,10,11,12,13");
    EXPECT_EQ(out[1], "unit\t1\thp=120\tattack=60\tdefense=25\tmovement=26\tx=0\ty=10\tanchorX=40"
                      "\tanchorY=640\tcharge=0");
    EXPECT_EQ(out[13], "unit\t13\thp=100\tattack=50\tdefense=20\tmovement=26\tx=8\ty=2\tanchorX=520"
                       "\tanchorY=160\tcharge=0");
    EXPECT_EQ(out[14], "marks\t0,9 1,9");
    // Squares are written as x,y=unit and run through y before x moves on, so 8,0 8,1 8,2 come
    // before 9,0.
    EXPECT_EQ(out[15], "occupants\t0,10=1 1,10=2 2,10=3 3,10=4 4,10=5 6,0=6 7,0=12 8,0=7 8,1=10 "
                       "8,2=13 9,0=8 9,1=11 10,0=9");
}

TEST(Script, ReadsNothingAfterTheBattleCloses) {
    // Only a whole battle reaches the close; the recorded loss ends on its last press. Its
    // expected output plays no part here.
    std::ifstream battle(std::string(VG_BATTLES_DIR) + "/lose.script");
    ASSERT_TRUE(battle);
    std::stringstream script;
    // These extra lines would show up if they were read: "state" would print a dump after "close",
    // and "not a command" would turn the status into the one for a bad script.
    script << battle.rdbuf() << "state\nright 90 630\nnot a command\n";
    std::ostringstream out;
    std::ostringstream err;
    int commandsAfterClose = 0;
    bool closed = false;
    const int status = runScript(script, out, err, [&](const BattleState&, bool closedNow) {
        // closed still holds what the previous call reported, so the command that closes the
        // battle is not counted, but one after it would be. Assigning closed first would count the
        // closing command itself and give 1.
        commandsAfterClose += closed ? 1 : 0;
        closed = closedNow;
    });
    // Without a close the count above would be 0 for the wrong reason, so the test stops here.
    ASSERT_TRUE(closed);
    EXPECT_EQ(commandsAfterClose, 0);
    EXPECT_EQ(status, exitOk);
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(lines(out.str()).back(), "close");
}

TEST(Script, ExitAsksTheQuestionAndEndsTheBattleAsIfAnsweredYes) {
    // The first press lands on (0,9), one of the two marked squares, and gives the plain redraw.
    // The lines after "exit" must stay unread; otherwise the last one would make the status that
    // of a bad script.
    const Outcome r = run("left 30 570\nexit\nright 30 630\nnot a command\n");
    EXPECT_EQ(r.status, exitOk);
    EXPECT_EQ(r.err, "");
    EXPECT_THAT(lines(r.out), ::testing::ElementsAre(
                                  "redraw", "notice\tYesNo\tExit\tQuit the Program?", "close"));
}

TEST(Script, AnEmptyScriptPrintsNothing) {
    const Outcome r = run("");
    EXPECT_EQ(r.status, exitOk);
    EXPECT_EQ(r.out, "");
}

// The reader on its own, as the window's tests and the benchmarks use it: every command of the
// script in order, or those before the first bad line and that line named.
TEST(ScriptReader, GivesTheCommandsInOrderOrThoseBeforeTheFirstBadLine) {
    using Kind = ScriptCommand::Kind;
    struct Case {
        std::string script;
        std::vector<ScriptCommand> commands;
        // The reader's own text, without the program name and the newline that runScript puts
        // around it.
        std::string error;
    };
    const Case cases[] = {
        {"# a battle\nleft 0 719\r\n\n\tright 30 +40\nstate\n exit\n",
         {{Kind::Left, 0, 719}, {Kind::Right, 30, 40}, {Kind::State}, {Kind::Exit}},
         ""},
        {"left 1 2\n# note\nleft 1\nright 3 4\n",
         {{Kind::Left, 1, 2}},
         "line 3: 'left' needs two coordinates X Y"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.script);
        ScriptReader reader(in);
        std::vector<ScriptCommand> commands;
        // next gives an empty optional both at the end of the script and at a bad line; error()
        // tells the two apart.
        while (const std::optional<ScriptCommand> command = reader.next()) {
            commands.push_back(*command);
        }
        EXPECT_EQ(commands, c.commands) << c.script;
        EXPECT_EQ(reader.error(), c.error) << c.script;
        // In the second case "right 3 4" still follows the bad line, so a reader that merely
        // carried on would return it here.
        EXPECT_FALSE(reader.next()) << "a reader that has stopped stays stopped";
    }
}

// Whole battles from the set-up, through the same press handlers as the window, compared line by
// line with what the player is told.
class Battle : public ::testing::TestWithParam<const char*> {};

TEST_P(Battle, TellsThePlayerExactlyWhatIsExpected) {
    const std::string base = std::string(VG_BATTLES_DIR) + "/" + GetParam();
    std::ifstream script(base + ".script");
    std::ifstream expectedFile(base + ".expected");
    // A file that did not open would read as empty text and show up below as a puzzling difference
    // in length.
    ASSERT_TRUE(script && expectedFile) << base;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runScript(script, out, err), exitOk);
    EXPECT_EQ(err.str(), "");

    std::stringstream expectedText;
    expectedText << expectedFile.rdbuf();
    const std::vector<std::string> expected = lines(expectedText.str());
    const std::vector<std::string> actual = lines(out.str());
    // The common part is compared before the lengths, so a failure names the first line that
    // differs. ASSERT stops there, since one early difference usually shifts or changes what
    // follows.
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        ASSERT_EQ(actual[i], expected[i]) << "output line " << i + 1;
    }
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_EQ(actual.back(), "close");
}

// The value is both the file name in VG_BATTLES_DIR and the test's suffix, so a further battle
// needs its .script and .expected files and its name here.
INSTANTIATE_TEST_SUITE_P(Scripts, Battle, ::testing::Values("win", "lose"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vg::sim
