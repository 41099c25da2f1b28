// A window's static message map: a table of the messages and commands that a window class serves
// itself, each bound to a member handler. The window procedure looks a message up here and falls
// back to the frame's standard handling when no entry serves it.
//
// An entry is made by one of the on...() helpers below, which also fix the handler's signature
// for that message, e.g.
//
//     static constexpr MessageEntry entries[] = {
//         onPaint<&MyFrame::OnPaint>(),
//         onCommand<&MyFrame::OnExit>(exitCommand),
//     };
//     static constexpr MessageMap map{entries};
#pragma once

#include "Gdi.h"

#include <windows.h>
#include <windowsx.h>

#include <span>

namespace platform {

class FrameWindow;

struct MessageEntry {
    UINT message;
    UINT command;  // for WM_COMMAND, the command id it serves; 0 for every other message
    LRESULT (*invoke)(FrameWindow& window, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
    std::span<const MessageEntry> entries;

    // The entry serving `message` (and, for WM_COMMAND, `command`), or nullptr.
    const MessageEntry* find(UINT message, UINT command) const {
        for (const MessageEntry& entry : entries) {
            if (entry.message == message && entry.command == command) {
                return &entry;
            }
        }
        return nullptr;
    }

    bool servesCommand(UINT command) const { return find(WM_COMMAND, command) != nullptr; }
};

namespace detail {

template <typename Member> struct MemberClass;
template <typename Class, typename Result, typename... Args>
struct MemberClass<Result (Class::*)(Args...)> {
    using type = Class;
};

// The window as the class that declared the handler; the map of a class only ever holds that
// class's own handlers, so the cast is always to the window's real type or a base of it.
template <auto Handler> auto& owner(FrameWindow& window) {
    return static_cast<typename MemberClass<decltype(Handler)>::type&>(window);
}

}  // namespace detail

// void OnPaint()
template <auto Handler> constexpr MessageEntry onPaint() {
    return {WM_PAINT, 0, [](FrameWindow& window, WPARAM, LPARAM) -> LRESULT {
                (detail::owner<Handler>(window).*Handler)();
                return 0;
            }};
}

// void OnXxx(), for a menu command or accelerator with the given id
template <auto Handler> constexpr MessageEntry onCommand(UINT command) {
    return {WM_COMMAND, command, [](FrameWindow& window, WPARAM, LPARAM) -> LRESULT {
                (detail::owner<Handler>(window).*Handler)();
                return 0;
            }};
}

namespace detail {
template <UINT Message, auto Handler> constexpr MessageEntry mouseEntry() {
    return {Message, 0, [](FrameWindow& window, WPARAM wParam, LPARAM lParam) -> LRESULT {
                POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                (owner<Handler>(window).*Handler)(static_cast<UINT>(wParam), point);
                return 0;
            }};
}
}  // namespace detail

// void OnLButtonDown(UINT flags, POINT point), point in client-area pixels
template <auto Handler> constexpr MessageEntry onLButtonDown() {
    return detail::mouseEntry<WM_LBUTTONDOWN, Handler>();
}

// void OnRButtonDown(UINT flags, POINT point)
template <auto Handler> constexpr MessageEntry onRButtonDown() {
    return detail::mouseEntry<WM_RBUTTONDOWN, Handler>();
}

// BOOL OnEraseBkgnd(DeviceContext* dc): TRUE when the handler erased the background
template <auto Handler> constexpr MessageEntry onEraseBkgnd() {
    return {WM_ERASEBKGND, 0, [](FrameWindow& window, WPARAM wParam, LPARAM) -> LRESULT {
                DeviceContext dc{reinterpret_cast<HDC>(wParam)};
                return (detail::owner<Handler>(window).*Handler)(&dc);
            }};
}

// void OnSize(UINT type, int cx, int cy), the new client size
template <auto Handler> constexpr MessageEntry onSize() {
    return {WM_SIZE, 0, [](FrameWindow& window, WPARAM wParam, LPARAM lParam) -> LRESULT {
                (detail::owner<Handler>(window).*
                 Handler)(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
                return 0;
            }};
}

}  // namespace platform
