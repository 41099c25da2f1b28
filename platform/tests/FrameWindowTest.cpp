// The frame window under Wine (or Windows), through real window messages: the message map, the
// automatic greying of menu items, the standard closing and when the object deletes itself.
#include "FrameWindow.h"
#include "Application.h"
#include "BoxCatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::test::BoxCatcher;
using platform::test::CaughtBox;
using testing::ElementsAre;

constexpr UINT servedCommand = 200;

// A frame whose handlers write what they saw into a log that outlives it, including its own
// deletion.
class ProbeFrame : public platform::FrameWindow {
public:
    explicit ProbeFrame(std::vector<std::string>& log) : log(log) {
        Create("Probe", WS_OVERLAPPEDWINDOW, RECT{10, 10, 410, 310}, "NoSuchMenu");
    }
    ~ProbeFrame() override { log.push_back("deleted"); }

    std::function<void(ProbeFrame&)> onLeftPress;  // what a left press does, per test

protected:
    const platform::MessageMap& messageMap() const override {
        static constexpr platform::MessageEntry entries[] = {
            platform::onCommand<&ProbeFrame::OnServed>(servedCommand),
            platform::onLButtonDown<&ProbeFrame::OnLButtonDown>(),
            platform::onRButtonDown<&ProbeFrame::OnRButtonDown>(),
            platform::onEraseBkgnd<&ProbeFrame::OnEraseBkgnd>(),
            platform::onSize<&ProbeFrame::OnSize>(),
        };
        static constexpr platform::MessageMap map{entries};
        return map;
    }

private:
    void OnServed() { log.push_back("command"); }
    void OnLButtonDown(UINT flags, POINT point) {
        log.push_back("left " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
                      std::to_string(point.y));
        if (onLeftPress) {
            onLeftPress(*this);
        }
    }
    void OnRButtonDown(UINT, POINT point) {
        log.push_back("right " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    BOOL OnEraseBkgnd(platform::DeviceContext* dc) {
        log.push_back(dc->handle() == reinterpret_cast<HDC>(1234) ? "erase" : "erase: wrong dc");
        return TRUE;
    }
    void OnSize(UINT type, int cx, int cy) {
        log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" +
                      std::to_string(cy));
    }

    std::vector<std::string>& log;
};

class TestApplication : public platform::Application {
public:
    bool InitInstance() override { return true; }
};

class FrameWindowTest : public testing::Test {
protected:
    void SetUp() override {
        frame = new ProbeFrame(log);
        window = frame->handle();
        ASSERT_NE(window, nullptr);
        log.clear();  // what creation itself dispatched (WM_SIZE) is not under test here
    }
    void TearDown() override {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
        platform::test::pumpMessages();
    }

    std::vector<std::string> log;
    ProbeFrame* frame = nullptr;
    HWND window = nullptr;
};

TEST_F(FrameWindowTest, MessageMapHandlersGetTheMessagesParameters) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 630));
    SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(-5, 7));  // captured presses
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(servedCommand, 0), 0);    // from the menu
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(servedCommand, 1), 0);    // from an accelerator
    // A control's notification that happens to carry the same id is no command.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(servedCommand, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
    const LRESULT erased = SendMessageW(window, WM_ERASEBKGND, 1234, 0);
    SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(660, 652));

    EXPECT_THAT(log, ElementsAre("left 1 30,630", "right -5,7", "command", "command", "erase",
                                 "size 0 660x652"));
    EXPECT_EQ(erased, TRUE);
}

TEST_F(FrameWindowTest, OpeningPopUpGreysItemsNoHandlerServesAndEnablesTheOthers) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    HMENU nested = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 100, L"&Unserved");
    AppendMenuW(popup, MF_STRING | MF_GRAYED, servedCommand, L"&Served, greyed in the menu");
    AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(popup, MF_POPUP, reinterpret_cast<UINT_PTR>(nested), L"&Nested");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), L"&File");
    SetMenu(window, bar);

    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE));

    const auto state = [&](UINT position) {
        return GetMenuState(popup, position, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED);
    };
    EXPECT_EQ(state(0), static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(state(1), 0u);
    EXPECT_EQ(state(3), 0u);  // the nested pop-up itself stays as it was

    // Off, the frame leaves the menu as it is; and the system menu is never its business.
    EnableMenuItem(popup, 0, MF_BYPOSITION | MF_ENABLED);
    frame->autoMenuEnable = false;
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, FALSE));
    EXPECT_EQ(state(0), 0u);
    frame->autoMenuEnable = true;
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(0, TRUE));
    EXPECT_EQ(state(0), 0u);
}

TEST_F(FrameWindowTest, CloseDestroysTheWindowAndTheFrameDeletesItself) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    platform::test::pumpMessages();

    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT(log, ElementsAre("deleted"));
}

TEST_F(FrameWindowTest, ClosedFromInsideItsOwnHandlerTheFrameLivesUntilTheHandlerReturns) {
    frame->onLeftPress = [&](ProbeFrame& self) {
        self.sendMessage(WM_CLOSE, 0, 0);  // as a view's close() does
        log.push_back(self.handle() == nullptr ? "handler goes on, window gone"
                                               : "handler goes on, window still there");
    };
    PostMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 2));
    platform::test::pumpMessages();

    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT(log, ElementsAre("left 0 1,2", "handler goes on, window gone", "deleted"));
}

TEST_F(FrameWindowTest, CloseRequestDuringABoxOfAHandlerEndsTheBoxAndDefersTheDeletion) {
    // A close request from outside (the taskbar, another program) arrives while a handler waits
    // in a message box: the box's loop dispatches it, the window and its owned box go.
    BoxCatcher catcher{[&](const CaughtBox&, HWND) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return 0;
    }};
    int answer = -1;
    frame->onLeftPress = [&](ProbeFrame& self) {
        answer = self.messageBox("Out of range", "NO", MB_OK);
        log.push_back(self.handle() == nullptr ? "after box, window gone"
                                               : "after box, window still there");
    };
    PostMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 2));
    platform::test::Deadline deadline{10000};
    platform::test::pumpMessages();

    EXPECT_FALSE(deadline.expired());
    EXPECT_EQ(catcher.boxes.size(), 1u);
    EXPECT_NE(answer, IDOK);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_THAT(log, ElementsAre("left 0 1,2", "after box, window gone", "deleted"));
}

// The system keeps the mouse away from a window whose box is open, but not what is posted to it or
// was queued before the box opened: such presses and commands must not start a second handler
// inside the first. Everything else (painting, closing) still goes through.
TEST_F(FrameWindowTest, TakesNoPressesOrCommandsWhileItsBoxIsOpen) {
    BoxCatcher catcher{[&](const CaughtBox&, HWND) {
        for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
                                   WM_RBUTTONUP, WM_MBUTTONDOWN}) {
            PostMessageW(window, message, 0, MAKELPARAM(3, 4));
        }
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(servedCommand, 0), 0);
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(servedCommand, 1), 0);
        PostMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(7, 8));
        return IDOK;
    }};
    frame->onLeftPress = [&](ProbeFrame& self) {
        self.onLeftPress = nullptr;
        log.push_back("box " + std::to_string(self.messageBox("Out of range", "NO", MB_OK)));
    };
    PostMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 2));
    platform::test::Deadline deadline{10000};
    platform::test::pumpMessages();
    // Once the box has gone, presses and commands count again.
    PostMessageW(window, WM_RBUTTONDOWN, 0, MAKELPARAM(5, 6));
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(servedCommand, 0), 0);
    platform::test::pumpMessages();

    EXPECT_FALSE(deadline.expired());
    EXPECT_EQ(catcher.boxes.size(), 1u);
    EXPECT_THAT(log, ElementsAre("left 0 1,2", "size 0 7x8", "box 1", "right 5,6", "command"));
}

// The system reports an empty client area while a window is minimised; the frame's is the one
// that the window shows again once restored.
TEST_F(FrameWindowTest, ClientRectWhileMinimisedIsTheOneTheWindowShowsRestored) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    RECT shown{};
    GetClientRect(window, &shown);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));

    const RECT minimised = frame->clientRect();
    EXPECT_EQ(minimised.left, 0);
    EXPECT_EQ(minimised.top, 0);
    EXPECT_EQ(minimised.right, shown.right);
    EXPECT_EQ(minimised.bottom, shown.bottom);
    ShowWindow(window, SW_RESTORE);
    const RECT restored = frame->clientRect();
    EXPECT_EQ(restored.right, shown.right);
    EXPECT_EQ(restored.bottom, shown.bottom);
}

TEST(FrameWindowEnd, OnlyTheMainWindowsEndPostsTheQuitMessage) {
    TestApplication app;
    std::vector<std::string> log;
    auto* main = new ProbeFrame(log);
    auto* other = new ProbeFrame(log);
    app.mainWindow = main;

    DestroyWindow(other->handle());
    MSG message{};
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
    EXPECT_EQ(app.mainWindow, main);

    PostMessageW(main->handle(), WM_CLOSE, 0, 0);
    platform::test::Deadline deadline{10000};
    EXPECT_EQ(app.run(), 0);
    EXPECT_FALSE(deadline.expired());
    EXPECT_EQ(app.mainWindow, nullptr);
    EXPECT_THAT(log, ElementsAre("deleted", "deleted"));
}

}  // namespace
