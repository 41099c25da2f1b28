// Whole battles through the real window: the scripted presses of the sim's won and lost battles,
// each posted to the main window as a button press, must show exactly the notices the sim
// expects, in order, and end the program with the last one.
#include "BattleApp.h"
#include "ResourceIds.h"
#include "ScriptReader.h"
#include "ShellFixture.h"

#include <gmock/gmock.h>

#include <fstream>
#include <optional>

namespace shelltest {
namespace {

using platform::test::BoxCatcher;
using platform::test::CaughtBox;

struct Box {
    std::string caption;
    std::string text;
    bool operator==(const Box&) const = default;
    friend void PrintTo(const Box& box, std::ostream* out) {
        *out << "\"" << box.caption << "\": \"" << box.text << "\"";
    }
};

std::ifstream openBattleFile(const std::string& name) {
    // The test runs under Wine, where drive Z: is the build machine's root directory.
    std::ifstream file{std::string("Z:") + VG_BATTLES_DIR + "/" + name};
    EXPECT_TRUE(file.is_open()) << "cannot read " << VG_BATTLES_DIR << "/" << name;
    return file;
}

// The notices of a sim transcript: lines "notice<TAB>STYLE<TAB>CAPTION<TAB>TEXT".
std::vector<Box> expectedNotices(const std::string& name) {
    std::ifstream file = openBattleFile(name);
    std::vector<Box> notices;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("notice\t", 0) != 0) {
            continue;
        }
        const std::size_t caption = line.find('\t', 7) + 1;
        const std::size_t text = line.find('\t', caption) + 1;
        notices.push_back({line.substr(caption, text - caption - 1), line.substr(text)});
    }
    return notices;
}

class WholeBattle : public testing::TestWithParam<const char*> {};

TEST_P(WholeBattle, ShowsTheSimsNoticesInOrderAndEndsTheProgram) {
    vg::BattleState state;
    BattleApp app{state};
    app.showCommand = SW_HIDE;
    ASSERT_TRUE(app.InitInstance());
    HWND window = app.mainWindow->handle();
    BoxCatcher catcher;

    // Read as the sim reads it: up to the press after which the window is gone.
    std::ifstream file = openBattleFile(std::string(GetParam()) + ".script");
    vg::sim::ScriptReader script(file);
    while (IsWindow(window)) {
        const std::optional<vg::sim::ScriptCommand> command = script.next();
        if (!command) {
            break;
        }
        if (command->kind == vg::sim::ScriptCommand::Kind::State) {
            continue;  // the sim's own
        }
        // One command at a time, as a person gives them: the next only once this one is done.
        // File > Exit's question is answered Yes, its first button, as the catcher answers.
        if (command->kind == vg::sim::ScriptCommand::Kind::Exit) {
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(VG_COMMAND_EXIT, 0), 0);
        } else {
            const bool left = command->kind == vg::sim::ScriptCommand::Kind::Left;
            PostMessageW(window, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, 0,
                         MAKELPARAM(command->x, command->y));
        }
        platform::test::pumpMessages();
    }
    EXPECT_EQ(script.error(), "");

    std::vector<Box> shown;
    for (const CaughtBox& box : catcher.boxes) {
        shown.push_back({box.caption, box.text});
    }
    EXPECT_EQ(shown, expectedNotices(std::string(GetParam()) + ".expected"));
    EXPECT_FALSE(IsWindow(window)) << "the last notice closes the window";
    platform::test::Deadline deadline{10000};
    EXPECT_EQ(app.run(), 0);  // the quit message is waiting
    EXPECT_FALSE(deadline.expired());
}

INSTANTIATE_TEST_SUITE_P(Battles, WholeBattle, testing::Values("win", "lose"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace shelltest
