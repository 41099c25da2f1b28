// The records of the won and the lost battle, made as --record makes them.
#include "Record.h"
#include "Script.h"
#include "StateDump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vg::sim {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A script's run: the commands it played and the state dump after each of them.
struct Played {
    std::vector<Command> commands;
    std::vector<std::string> dumps;
};

Played play(const std::string& script) {
    Played played;
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    const int status = runScript(
        in, out, err,
        [&](const BattleState& state, bool) {
            if (played.dumps.size() < played.commands.size()) {  // not a `state` line
                played.dumps.push_back(stateDump(state));
            }
        },
        [&](const Command& command) { played.commands.push_back(command); });
    EXPECT_EQ(status, exitOk) << err.str();
    return played;
}

class BattleRecord : public ::testing::TestWithParam<const char*> {};

// What the page's replay bar shows after n commands is the state the battle had after its n-th
// press; NAME.final, which the command-line test compares --replay's output with, is the last.
TEST_P(BattleRecord, ReplaysEveryStateOfTheBattle) {
    const std::string base = std::string(VG_BATTLES_DIR) + "/" + GetParam();
    const Played played = play(readFile(base + ".script"));
    ASSERT_FALSE(played.commands.empty());
    ASSERT_EQ(played.dumps.size(), played.commands.size());
    EXPECT_EQ(played.dumps.back(), readFile(base + ".final"));

    const std::string text = recordText(played.commands);
    EXPECT_LT(text.size(), 1000u);
    const RecordReading reading = readRecord(text);
    ASSERT_TRUE(reading.ok()) << reading.error;
    EXPECT_EQ(reading.commands, played.commands);
    EXPECT_TRUE(reading.ended);

    for (std::size_t n = 1; n <= played.commands.size(); ++n) {
        BattleState state;
        SilentView view;
        replayCommands(state, view, std::span(reading.commands).first(n));
        ASSERT_EQ(stateDump(state), played.dumps[n - 1]) << "after command " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, BattleRecord, ::testing::Values("win", "lose"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Record, HoldsEveryPressAndTheExitAsSquares) {
    const Played played =
        play("right 0 630\nleft 59 599\nstate\nleft 60 600\nright 719 0\nexit\nleft 1 1\n");
    EXPECT_THAT(played.commands, ::testing::ElementsAre(Command{CommandKind::Right, 0, 10},
                                                        Command{CommandKind::Left, 0, 9},
                                                        Command{CommandKind::Left, 1, 10},
                                                        Command{CommandKind::Right, 11, 0},
                                                        Command{CommandKind::Exit}));
}

}  // namespace
}  // namespace vg::sim
