// The main window of an application: one top-level frame with a caption, a menu and a client
// area, whose messages are served by the derived class's message map and otherwise by the
// standard frame handling here:
//
//   WM_CLOSE         destroys the window, without a question;
//   WM_INITMENUPOPUP greys every item of the opening pop-up whose command no map entry serves,
//                    and enables the others (while autoMenuEnable is true, the default);
//   WM_NCDESTROY     forgets the window; for the application's main window also clears
//                    Application::mainWindow and posts the quit message; then the FrameWindow
//                    object deletes itself.
//
// While one of its message boxes is open the window takes no mouse-button messages and no
// commands (WM_COMMAND from a menu or an accelerator): they are dropped before the message map.
// The system keeps real mouse input away from the disabled owner of a box, but not what was
// posted to the window or queued before the box opened, and dispatching that from the box's own
// message loop would start a second command inside the first. Painting, closing and everything
// else go on as usual.
//
// Lifetime. A FrameWindow whose Create succeeded is made with new and never deleted by its
// owner: it deletes itself once its window is gone. A window can be destroyed while one of its
// own handlers is still running further up the stack, e.g. a close request (WM_CLOSE sent by
// another program, the taskbar or the window itself) dispatched from inside a message box that
// a handler opened. The object then stays alive until that outermost handler has returned, so
// no handler ever runs on a deleted object; handle() is nullptr from the moment the window is
// gone, which is how a still-running handler can tell.
#pragma once

#include "MessageMap.h"

#include <windows.h>

namespace platform {

class FrameWindow {
public:
    FrameWindow() = default;
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;
    virtual ~FrameWindow();

    // Creates the window with the default frame class (CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, the
    // system's default icon and arrow cursor), the given style and outer rectangle in screen
    // pixels, no parent, the MENU resource `menuName` and WS_EX_CLIENTEDGE added to
    // `extendedStyle`. Returns false when the window could not be created.
    bool Create(const char* caption, DWORD style, const RECT& rect, const char* menuName,
                DWORD extendedStyle = 0);

    // The window, or nullptr before Create and once the window has been destroyed.
    HWND handle() const { return window; }

    void showWindow(int showCommand) const;
    void updateWindow() const;
    // The client area, from (0, 0); while the window is minimised, the one it shows again once
    // restored (the system's own answer then is an empty rectangle).
    RECT clientRect() const;
    void invalidate(bool erase) const;
    LRESULT sendMessage(UINT message, WPARAM wParam, LPARAM lParam) const;

    // A message box owned by this window and modal to it; returns the button pressed (IDOK,
    // IDYES, ...), or 0 when the box could not be shown or was destroyed with its owner.
    // Precondition: called from one of this window's handlers, so that a close request while the
    // box is open leaves the object alive until that handler has returned.
    int messageBox(const char* text, const char* caption, UINT type);

    // The class name of the default frame window class.
    static const wchar_t* defaultClassName();

    bool autoMenuEnable = true;

protected:
    // The derived class's message map; the default serves nothing.
    virtual const MessageMap& messageMap() const;

private:
    static bool registerDefaultClass();
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT standardHandling(UINT message, WPARAM wParam, LPARAM lParam);
    void updateMenuItems(HMENU popup) const;
    void windowGone();

    HWND window = nullptr;
    int dispatchDepth = 0;       // handlers of this window now on the stack
    int openBoxes = 0;           // message boxes of this window now open
    bool created = false;        // Create succeeded, so the object is on the heap and owns itself
    bool deletePending = false;  // the window is gone; delete once dispatchDepth is back to 0
};

}  // namespace platform
