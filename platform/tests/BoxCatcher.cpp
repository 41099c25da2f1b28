/*
 * Answers message boxes while the code that opened them is blocked, and stops message loops that
 * run too long. The CBT hook passes a newly activated dialog to the newest BoxCatcher, whose
 * caught() records it, asks `answer` for a button and posts the click. Catchers form a stack
 * through activeCatcher and `previous`, so they must be destroyed in reverse order of
 * construction. Deadline works separately, by a thread timer that fires only while messages are
 * being dispatched.
 */
#include "BoxCatcher.h"

#include <gtest/gtest.h>

#include <map>

namespace platform::test {

namespace {

BoxCatcher* activeCatcher = nullptr;
constexpr wchar_t caughtProperty[] = L"VellumgardTestCaught";
constexpr wchar_t dialogClass[] = L"#32770";

BOOL CALLBACK collectChild(HWND child, LPARAM lParam) {
    auto& box = *reinterpret_cast<CaughtBox*>(lParam);
    wchar_t className[32] = {};
    GetClassNameW(child, className, 32);
    // The box's text is a static control too, so the style and a non-null icon are checked before
    // hasIcon is set.
    if (CompareStringOrdinal(className, -1, L"Button", -1, TRUE) == CSTR_EQUAL) {
        box.buttons.push_back(GetDlgCtrlID(child));
    } else if (CompareStringOrdinal(className, -1, L"Static", -1, TRUE) == CSTR_EQUAL &&
               (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
               SendMessageW(child, STM_GETICON, 0, 0) != 0) {
        box.hasIcon = true;
    }
    return TRUE;
}

}  // namespace

std::string narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string result(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.pop_back();
    return result;
}

std::string windowText(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return narrow(text);
}

// Wine's ntdll exports this function; the one of Windows does not.
bool runningUnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

BoxCatcher::BoxCatcher(Answer answer) : answer(std::move(answer)), previous(activeCatcher) {
    activeCatcher = this;
    hook = SetWindowsHookExW(WH_CBT, &BoxCatcher::hookProc, nullptr, GetCurrentThreadId());
    EXPECT_NE(hook, nullptr) << "no CBT hook: boxes would stay open";
}

BoxCatcher::~BoxCatcher() {
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
    }
    activeCatcher = previous;
}

LRESULT CALLBACK BoxCatcher::hookProc(int code, WPARAM wParam, LPARAM lParam) {
    // By activation the box is complete (text, buttons) but not yet answerable: the answer is
    // posted and handled by the box's own modal loop.
    if (code == HCBT_ACTIVATE && activeCatcher != nullptr) {
        HWND window = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(window, className, 16);
        // A box can be activated repeatedly, and with nested catchers CallNextHookEx runs this
        // procedure again for the same activation. The property lets each box be recorded and
        // answered once.
        if (lstrcmpW(className, dialogClass) == 0 && GetPropW(window, caughtProperty) == nullptr) {
            SetPropW(window, caughtProperty, reinterpret_cast<HANDLE>(1));
            activeCatcher->caught(window);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void BoxCatcher::caught(HWND window) {
    CaughtBox box;
    box.caption = windowText(window);
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, 0xFFFF, text, 1024);  // a message box's text control
    box.text = narrow(text);
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&box));
    box.topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    box.owner = GetWindow(window, GW_OWNER);
    boxes.push_back(box);

    // `answer` gets the local copy: if it opened another box, `boxes` could grow and move its
    // elements.
    int button = answer(box, window);
    if (button == 0) {
        return;
    }
    HWND control = GetDlgItem(window, button);
    // A missing button fails the test but still presses the first one, so that the box does not
    // stay open and block the run.
    if (control == nullptr) {
        ADD_FAILURE() << "box \"" << box.caption << "\" has no button " << button;
        button = pressFirstButton(box, window);
        control = GetDlgItem(window, button);
    }
    // The message a real click sends: the id in the low word and BN_CLICKED, which is 0, in the
    // high word, so IDYES gives wParam 6.
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

bool pumpMessages() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessageW has removed the quit message, so it is posted again with the same exit
            // code for the loop further out.
            PostQuitMessage(static_cast<int>(message.wParam));
            return true;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return false;
}

namespace {
// A timer callback receives only the timer's id; this map leads from there to the object. It has
// no lock, so Deadlines belong on one thread.
std::map<UINT_PTR, Deadline*> deadlines;
}  // namespace

Deadline::Deadline(UINT milliseconds, int exitCode)
    : timer(SetTimer(nullptr, 0, milliseconds, &Deadline::fired)), exitCode(exitCode) {
    deadlines[timer] = this;
}

Deadline::~Deadline() {
    KillTimer(nullptr, timer);
    // KillTimer does not withdraw a WM_TIMER already queued; without the entry, fired() ignores
    // such a late one.
    deadlines.erase(timer);
}

void CALLBACK Deadline::fired(HWND, UINT, UINT_PTR timer, DWORD) {
    // Timers repeat until killed; left running, this one would post a quit message after every
    // further period.
    KillTimer(nullptr, timer);
    if (auto found = deadlines.find(timer); found != deadlines.end()) {
        found->second->hasExpired = true;
        PostQuitMessage(found->second->exitCode);
    }
}

}  // namespace platform::test
