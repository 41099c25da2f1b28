// Presses, the Exit command and closing, through real window messages with every message box
// caught and answered.
#include "BattleApp.h"
#include "ResourceIds.h"
#include "ShellFixture.h"

#include <gmock/gmock.h>

#include <utility>

namespace shelltest {
namespace {

using platform::test::BoxCatcher;
using platform::test::CaughtBox;
using platform::test::Deadline;
using testing::ElementsAre;
using testing::IsEmpty;

// What a box showed, for comparing whole sequences.
struct Shown {
    std::string caption;
    std::string text;
    std::vector<int> buttons;
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& box, std::ostream* out) {
        *out << "\"" << box.caption << "\": \"" << box.text << "\" buttons";
        for (int button : box.buttons) {
            *out << " " << button;
        }
    }
};

std::vector<Shown> shown(const BoxCatcher& catcher) {
    std::vector<Shown> boxes;
    for (const CaughtBox& box : catcher.boxes) {
        boxes.push_back({box.caption, box.text, box.buttons});
    }
    return boxes;
}

using CommandTest = FrameTest;

TEST_F(CommandTest, PressesGoToTheRulesAndTheirNoticesShowInOrder) {
    BoxCatcher catcher;
    post(WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(0, 8));   // an unmarked empty square
    post(WM_RBUTTONDOWN, MK_RBUTTON, squareCentre(0, 10));  // unit 1
    post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(59, 599));  // the last pixel of (0, 9): a move

    EXPECT_THAT(shown(catcher),
                ElementsAre(Shown{"NO", "Out of range", {IDOK}},
                            Shown{"Unit Information",
                                  "Player Name: Brannoc, HP: 120, Attack: 60, Defense: 25,  "
                                  "Movement:2,  Special Skill: Push Back, Charge: 0",
                                  {IDOK}}));
    for (const CaughtBox& box : catcher.boxes) {
        EXPECT_EQ(box.owner, window) << box.caption;
        EXPECT_FALSE(box.hasIcon) << box.caption;
    }
    // Wine shows MB_TOPMOST boxes as ordinary ones; on Windows the information box is topmost.
    if (!platform::test::runningUnderWine()) {
        EXPECT_FALSE(catcher.boxes[0].topmost);
        EXPECT_TRUE(catcher.boxes[1].topmost);
    }
    EXPECT_THAT(log,
                ElementsAre("notice NO", "redraw", "notice Unit Information", "redraw", "redraw"));
    EXPECT_EQ(state.unit(1).x, 0);
    EXPECT_EQ(state.unit(1).y, 9);
    EXPECT_EQ(state.currentUnit, 2);
}

// While a notice is open nothing reaches the game: not a quick second press, queued behind the
// first before its box opened, nor presses and the Exit command that another program posts while
// the box is up. The game stays exactly as the first press left it.
TEST_F(CommandTest, PressesAndCommandsArrivingWhileANoticeIsOpenNeverReachTheGame) {
    bool first = true;
    BoxCatcher catcher{[&](const CaughtBox& box, HWND) {
        if (std::exchange(first, false)) {
            PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(0, 10));  // unit 1 waits
            PostMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, squareCentre(1, 10));  // unit 2's box
            PostMessageW(window, WM_COMMAND, MAKEWPARAM(VG_COMMAND_EXIT, 0), 0);
        }
        return box.buttons.back();  // OK, or No to the Exit question
    }};
    const std::string before = dump(state);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(0, 8));  // "Out of range"
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(0, 9));  // a move, too quick
    Deadline deadline{10000};
    platform::test::pumpMessages();

    EXPECT_FALSE(deadline.expired());
    EXPECT_THAT(shown(catcher), ElementsAre(Shown{"NO", "Out of range", {IDOK}}));
    EXPECT_THAT(log, ElementsAre("notice NO", "redraw"));
    EXPECT_EQ(dump(state), before);
}

TEST_F(CommandTest, ExitAnsweredNoLeavesEverythingAsItWas) {
    const std::string before = dump(state);
    const Snapshot pictureBefore = picture();
    BoxCatcher catcher{BoxCatcher::press(IDNO)};

    post(WM_COMMAND, MAKEWPARAM(VG_COMMAND_EXIT, 0), 0);

    EXPECT_THAT(shown(catcher), ElementsAre(Shown{"Exit", "Quit the Program?", {IDYES, IDNO}}));
    EXPECT_FALSE(catcher.boxes[0].hasIcon);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(dump(state), before);
    const Snapshot pictureAfter = picture();
    for (int y = 0; y < pictureBefore.height(); y += 7) {
        for (int x = 0; x < pictureBefore.width(); x += 7) {
            ASSERT_EQ(pictureAfter.pixel(x, y), pictureBefore.pixel(x, y)) << x << ", " << y;
        }
    }
    // And the game goes on: the same unit is still to act.
    post(WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(0, 9));
    EXPECT_EQ(state.currentUnit, 2);
}

// The whole program, as WinMain runs it: InitInstance, then the message loop until it ends.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        app.showCommand = SW_HIDE;
        ASSERT_TRUE(app.InitInstance());
        window = app.mainWindow->handle();
    }
    void TearDown() override {
        if (IsWindow(window)) {
            DestroyWindow(window);  // posts the quit message: the main window's end
        }
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    // Runs the loop until it ends, or fails the test when it does not end within 10 s.
    int runToEnd() {
        Deadline deadline{10000};
        const int exitCode = app.run();
        EXPECT_FALSE(deadline.expired()) << "the message loop did not end";
        return exitCode;
    }

    vg::BattleState state;
    BattleApp app{state};
    HWND window = nullptr;
};

TEST_F(ProgramTest, ExitAnsweredYesEndsTheProgram) {
    BoxCatcher catcher{BoxCatcher::press(IDYES)};
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(VG_COMMAND_EXIT, 0), 0);

    EXPECT_EQ(runToEnd(), 0);
    EXPECT_THAT(shown(catcher), ElementsAre(Shown{"Exit", "Quit the Program?", {IDYES, IDNO}}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app.mainWindow, nullptr);
}

// The close button, the system menu's Close and Alt+F4 (all WM_SYSCOMMAND SC_CLOSE) and a plain
// WM_CLOSE from anywhere end the program at once, without a question.
class CloseRequest : public ProgramTest, public testing::WithParamInterface<UINT> {};

TEST_P(CloseRequest, EndsTheProgramWithoutAQuestion) {
    BoxCatcher catcher;
    if (GetParam() == WM_SYSCOMMAND) {
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(runToEnd(), 0);
    EXPECT_THAT(catcher.boxes, IsEmpty());
    EXPECT_FALSE(IsWindow(window));
}

INSTANTIATE_TEST_SUITE_P(Closing, CloseRequest, testing::Values(WM_CLOSE, WM_SYSCOMMAND),
                         [](const auto& info) {
                             return info.param == WM_CLOSE ? "Close" : "SysCommandClose";
                         });

TEST_F(ProgramTest, WinningPressShowsItsNoticesInOrderAndEndsTheProgram) {
    for (std::int32_t id = 6; id <= 13; ++id) {
        if (id != 7) {
            killUnit(state, id);
        }
    }
    moveUnit(state, 7, 0, 9);  // next to unit 1, on Grass
    state.unit(7).hp = 30;     // Brannoc's 60 against defense 20 kills it
    BoxCatcher catcher;
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(0, 9));

    EXPECT_EQ(runToEnd(), 0);
    EXPECT_THAT(
        shown(catcher),
        ElementsAre(
            Shown{"Battle Ensues!", "Brannoc attacks Evil Guy #2 for 40 points of damage!", {IDOK}},
            Shown{"Notice of Death", "Evil Guy #2 has been slaughtered!", {IDOK}},
            Shown{"VICTOLY", "You've won!", {IDOK}}));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app.mainWindow, nullptr);
}

// A close request that reaches the window while a notice of a running command is open (from the
// taskbar, a window manager or another program): the window closes and the program ends at once,
// the command finishes without showing or drawing anything more, and the frame is deleted only
// after the command has returned.
TEST(CloseDuringNotice, EndsTheProgramCleanlyAndAtOnce) {
    vg::BattleState state;
    std::vector<std::string> log;
    class Program : public platform::Application {
        bool InitInstance() override { return true; }
    } app;
    auto* frame = new ProbeFrame(state, log);
    HWND window = frame->handle();
    app.mainWindow = frame;
    moveUnit(state, 7, 0, 9);
    state.unit(7).hp = 30;  // the attack would go on with "Notice of Death"

    BoxCatcher catcher{[&](const CaughtBox&, HWND) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;  // the box stays open until the close takes it away
    }};
    log.clear();
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(0, 9));
    Deadline deadline{10000};
    EXPECT_EQ(app.run(), 0);

    EXPECT_FALSE(deadline.expired()) << "the message loop did not end";
    ASSERT_EQ(catcher.boxes.size(), 1u) << "no box after the close";
    EXPECT_EQ(catcher.boxes[0].caption, "Battle Ensues!");
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(app.mainWindow, nullptr);
    // The rules went on (the death notice, the redraw), nothing was shown for them, and the frame
    // went last.
    EXPECT_THAT(log, ElementsAre("redraw", "notice Battle Ensues!", "notice Notice of Death",
                                 "redraw", "deleted"));
}

// Real mouse input: the system turns the second of two quick presses at one spot into a
// double-click message, which nothing handles. Presses further apart in time both count.
class MousePresses : public ProgramTest, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        app.showCommand = SW_SHOWNORMAL;  // input needs the window on screen, in front
        ASSERT_TRUE(app.InitInstance());
        window = app.mainWindow->handle();
        SetForegroundWindow(window);
        platform::test::pumpMessages();
    }

    // Puts the pointer on screen point `at`, coming from elsewhere: the system routes a press to
    // the window it last saw the pointer move over.
    void pointAt(POINT at) {
        SetCursorPos(0, 0);
        settle(30);
        SetCursorPos(at.x, at.y);
        settle(30);
    }

    // A press and release of the left button where the pointer is. (Moving the pointer in the
    // same input would make every press a single click under Wine.)
    void press() {
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ASSERT_EQ(SendInput(2, input, sizeof(INPUT)), 2u);
    }

    // Lets the input arrive and be dispatched.
    void settle(DWORD milliseconds) {
        const DWORD start = GetTickCount();
        do {
            platform::test::pumpMessages();
            Sleep(10);
        } while (GetTickCount() - start < milliseconds);
    }
};

TEST_P(MousePresses, SecondPressOfADoubleClickIsIgnored) {
    const bool spaced = GetParam();
    POINT unit1{30, 630};  // unit 1's square
    ClientToScreen(window, &unit1);
    ASSERT_EQ(WindowFromPoint(unit1), window);
    pointAt(unit1);
    BoxCatcher catcher;

    press();  // unit 1 waits; unit 2 is current
    if (spaced) {
        settle(GetDoubleClickTime() + 200);
    }
    press();  // as a press: unit 2 clicks its friend unit 1 and its turn ends too
    settle(300);

    EXPECT_THAT(catcher.boxes, IsEmpty());
    EXPECT_EQ(state.unit(1).charge, 1);
    EXPECT_EQ(state.currentUnit, spaced ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(Mouse, MousePresses, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Spaced" : "DoubleClick"; });

}  // namespace
}  // namespace shelltest
