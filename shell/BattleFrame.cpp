#include "BattleFrame.h"

#include "Commands.h"
#include "ResourceIds.h"
#include "Scenario.h"

namespace {

constexpr DWORD frameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr RECT frameRect{200, 0, 870, 700};

UINT boxTypeOf(vg::NoticeStyle style) {
    switch (style) {
    case vg::NoticeStyle::Ok:
        return MB_OK;
    case vg::NoticeStyle::OkTopmost:
        return MB_OK | MB_TOPMOST | MB_SETFOREGROUND;
    case vg::NoticeStyle::YesNo:
        return MB_YESNO;
    }
    return MB_OK;
}

}  // namespace

BattleFrame::BattleFrame(vg::BattleState& state) : state(state) {
    if (!Create("Vellumgard", frameStyle, frameRect, "GraphicsMenu")) {
        return;  // BattleApp gives up when there is no window
    }
    loadArt();
    vg::setUpScenario(state);
    drawBoard();
}

BattleFrame::~BattleFrame() = default;

const platform::MessageMap& BattleFrame::messageMap() const {
    static constexpr platform::MessageEntry entries[] = {
        platform::onPaint<&BattleFrame::OnPaint>(),
        platform::onCommand<&BattleFrame::OnExit>(VG_COMMAND_EXIT),
        platform::onLButtonDown<&BattleFrame::OnLButtonDown>(),
        platform::onRButtonDown<&BattleFrame::OnRButtonDown>(),
        platform::onEraseBkgnd<&BattleFrame::OnEraseBkgnd>(),
        platform::onSize<&BattleFrame::OnSize>(),
    };
    static constexpr platform::MessageMap map{entries};
    return map;
}

bool BattleFrame::showNotice(const vg::Notice& notice) {
    if (handle() == nullptr) {
        return false;
    }
    return messageBox(notice.text, notice.caption, boxTypeOf(notice.style)) == IDYES;
}

void BattleFrame::redraw() {
    drawBoard();
}

void BattleFrame::close() {
    // Synchronous: when this returns the window is destroyed and the quit message posted. The
    // object itself lives on until the handler that called this has returned.
    if (handle() != nullptr) {
        sendMessage(WM_CLOSE, 0, 0);
    }
}

void BattleFrame::OnExit() {
    if (showNotice(vg::exitQuestion)) {
        close();
    }
}

void BattleFrame::OnLButtonDown(UINT, POINT point) {
    vg::handleLeftClick(state, *this, point.x, point.y);
}

void BattleFrame::OnRButtonDown(UINT, POINT point) {
    vg::handleRightClick(state, *this, point.x, point.y);
}

BOOL BattleFrame::OnEraseBkgnd(platform::DeviceContext*) {
    return FALSE;  // every paint copies the whole picture: erasing first would only flicker
}

void BattleFrame::OnSize(UINT, int, int) {
    // The window has a fixed size and nothing in it to lay out.
}
