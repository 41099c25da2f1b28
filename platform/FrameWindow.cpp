#include "FrameWindow.h"

#include "Application.h"
#include "Text.h"

namespace platform {

namespace {
constexpr wchar_t frameClassName[] = L"VellumgardFrame";
}  // namespace

const wchar_t* FrameWindow::defaultClassName() {
    return frameClassName;
}

bool FrameWindow::registerDefaultClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &FrameWindow::windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = frameClassName;
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

FrameWindow::~FrameWindow() {
    // The window is still there only when the owner deletes a frame itself (never a created
    // one, which deletes itself): its procedure must not call into the object being destroyed.
    if (window != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    if (Application* app = Application::current(); app != nullptr && app->mainWindow == this) {
        app->mainWindow = nullptr;
    }
}

const MessageMap& FrameWindow::messageMap() const {
    static constexpr MessageMap none{};
    return none;
}

bool FrameWindow::Create(const char* caption, DWORD style, const RECT& rect, const char* menuName,
                         DWORD extendedStyle) {
    if (window != nullptr || !registerDefaultClass()) {
        return false;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HMENU menu = LoadMenuW(instance, widen(menuName).c_str());
    HWND hwnd = CreateWindowExW(
        extendedStyle | WS_EX_CLIENTEDGE, frameClassName, widen(caption).c_str(), style, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, menu, instance, this);
    if (hwnd == nullptr) {
        if (menu != nullptr) {
            DestroyMenu(menu);  // a window that was never made did not take the menu over
        }
        return false;
    }
    created = true;
    return true;
}

LRESULT CALLBACK FrameWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The first message that brings the object; the few before it (WM_GETMINMAXINFO) get
        // the system's default handling.
        auto* frame = static_cast<FrameWindow*>(
            reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        frame->window = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
    }
    auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    ++self->dispatchDepth;
    const LRESULT result = self->dispatch(message, wParam, lParam);
    if (--self->dispatchDepth == 0 && self->deletePending) {
        delete self;
    }
    return result;
}

namespace {

bool isMouseButton(UINT message) {
    return (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK);
}

}  // namespace

LRESULT FrameWindow::dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
    // Menu items and accelerators send WM_COMMAND with no control handle; a control's
    // notification (lParam set) is not a command of the map.
    const bool command = message == WM_COMMAND;
    if (openBoxes > 0 && (isMouseButton(message) || (command && lParam == 0))) {
        return 0;  // no input while a box is open (see the header)
    }
    if (!command || lParam == 0) {
        const UINT id = command ? LOWORD(wParam) : 0;
        if (const MessageEntry* entry = messageMap().find(message, id); entry != nullptr) {
            return entry->invoke(*this, wParam, lParam);
        }
    }
    return standardHandling(message, wParam, lParam);
}

LRESULT FrameWindow::standardHandling(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_INITMENUPOPUP:
        if (autoMenuEnable && HIWORD(lParam) == 0) {  // not the system menu
            updateMenuItems(reinterpret_cast<HMENU>(wParam));
        }
        return 0;
    case WM_NCDESTROY: {
        const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        windowGone();
        return result;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void FrameWindow::updateMenuItems(HMENU popup) const {
    const MessageMap& map = messageMap();
    const int count = GetMenuItemCount(popup);
    for (int position = 0; position < count; ++position) {
        const UINT id = GetMenuItemID(popup, position);
        if (id == 0 || id == static_cast<UINT>(-1)) {
            continue;  // a separator or a nested pop-up: nothing to serve
        }
        EnableMenuItem(popup, static_cast<UINT>(position),
                       MF_BYPOSITION | (map.servesCommand(id) ? MF_ENABLED : MF_GRAYED));
    }
}

void FrameWindow::windowGone() {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    window = nullptr;
    if (Application* app = Application::current(); app != nullptr && app->mainWindow == this) {
        app->mainWindow = nullptr;
        PostQuitMessage(0);
    }
    // Deleted by windowProc when the last handler of this window on the stack has returned; this
    // message's own dispatch is one of them, so the object is never deleted from in here.
    deletePending = created;
}

void FrameWindow::showWindow(int showCommand) const {
    ShowWindow(window, showCommand);
}

void FrameWindow::updateWindow() const {
    UpdateWindow(window);
}

RECT FrameWindow::clientRect() const {
    RECT rect{};
    if (!IsIconic(window)) {
        GetClientRect(window, &rect);
        return rect;
    }
    // Minimised, the system reports an empty client area: take the one of the window's normal
    // placement, which is what shows again on restoring.
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    RECT frame{};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                       GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    const RECT& normal = placement.rcNormalPosition;
    rect.right = (normal.right - normal.left) - (frame.right - frame.left);
    rect.bottom = (normal.bottom - normal.top) - (frame.bottom - frame.top);
    return rect;
}

void FrameWindow::invalidate(bool erase) const {
    InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
}

LRESULT FrameWindow::sendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendMessageW(window, message, wParam, lParam);
}

int FrameWindow::messageBox(const char* text, const char* caption, UINT type) {
    ++openBoxes;
    const int answer = MessageBoxW(window, widen(text).c_str(), widen(caption).c_str(), type);
    --openBoxes;
    return answer;
}

}  // namespace platform
