// The real main window on a battle state of the test's own, driven through real window messages.
#pragma once

#include "BattleFrame.h"
#include "BoxCatcher.h"
#include "Picture.h"
#include "StateDump.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace shelltest {

// A BattleFrame that writes every view call and its own deletion into a log that outlives it, so
// a test can tell what happened after the window was gone.
class ProbeFrame final : public BattleFrame {
public:
    ProbeFrame(vg::BattleState& state, std::vector<std::string>& log)
        : BattleFrame(state), log(log) {}
    ~ProbeFrame() override { log.push_back("deleted"); }

    bool showNotice(const vg::Notice& notice) override {
        log.push_back(std::string("notice ") + notice.caption);
        return BattleFrame::showNotice(notice);
    }
    void redraw() override {
        log.push_back("redraw");
        BattleFrame::redraw();
    }
    void close() override {
        log.push_back("close");
        BattleFrame::close();
    }

private:
    std::vector<std::string>& log;
};

inline std::string dump(const vg::BattleState& state) {
    std::ostringstream out;
    vg::writeStateDump(state, out);
    return out.str();
}

// Puts a living unit on another square, as the rules move one.
inline void moveUnit(vg::BattleState& state, std::int32_t id, std::int32_t x, std::int32_t y) {
    vg::moveUnit(state, state.unit(id), x, y);
}

// A unit dead as the rules leave one: hp 0, off the board's occupants and out of the queue.
inline void killUnit(vg::BattleState& state, std::int32_t id) {
    vg::Unit& unit = state.unit(id);
    unit.hp = 0;
    vg::removeFallen(state, unit);
}

// Client-area pixel of the centre of square (x, y).
inline LPARAM squareCentre(std::int32_t x, std::int32_t y) {
    return MAKELPARAM(vg::squareCentre(x), vg::squareCentre(y));
}

class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        frame = new ProbeFrame(state, log);
        window = frame->handle();
        ASSERT_NE(window, nullptr);
        log.clear();
    }
    void TearDown() override {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
        platform::test::pumpMessages();
    }

    // Posts a window message to the frame and dispatches until nothing is left to do.
    void post(UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageW(window, message, wParam, lParam);
        platform::test::pumpMessages();
    }

    // The back buffer as far as the client area shows it. Beyond that the fill does not reach (it
    // covers the client rectangle only), and the buffer keeps its first white there.
    Snapshot picture() const {
        const RECT client = frame->clientRect();
        return Snapshot{frame->picture().handle(), client.right, client.bottom};
    }

    vg::BattleState state;
    std::vector<std::string> log;
    ProbeFrame* frame = nullptr;  // deletes itself with its window: use only while IsWindow
    HWND window = nullptr;
};

}  // namespace shelltest
