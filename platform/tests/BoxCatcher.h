// Test support for code that shows message boxes: a CBT hook on the test's thread that sees each
// box as it opens, records what a player would see (caption, text, buttons, icon) and answers it by
// pressing one of its buttons, so that the code under test goes on as if a person had clicked.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace platform::test {

struct CaughtBox {
    std::string caption;
    std::string text;
    std::vector<int> buttons;  // control ids of the box's buttons (IDOK, IDYES, IDNO, ...)
    bool hasIcon = false;      // any icon shown in the box
    bool topmost = false;      // WS_EX_TOPMOST
    HWND owner = nullptr;
};

class BoxCatcher {
public:
    // Decides, for each box as it opens, which button to press. Returning 0 presses nothing: the
    // box stays open until something else (such as its owner's destruction) ends it.
    using Answer = std::function<int(const CaughtBox& box, HWND boxWindow)>;

    static int pressFirstButton(const CaughtBox& box, HWND) {
        return box.buttons.empty() ? 0 : box.buttons.front();
    }
    static Answer press(int button) {
        return [button](const CaughtBox&, HWND) { return button; };
    }

    explicit BoxCatcher(Answer answer = pressFirstButton);
    BoxCatcher(const BoxCatcher&) = delete;
    BoxCatcher& operator=(const BoxCatcher&) = delete;
    ~BoxCatcher();

    std::vector<CaughtBox> boxes;  // in the order they opened

private:
    static LRESULT CALLBACK hookProc(int code, WPARAM wParam, LPARAM lParam);
    void caught(HWND box);

    Answer answer;
    HHOOK hook = nullptr;
    BoxCatcher* previous = nullptr;
};

// Dispatches every message queued for this thread, and what those queue in turn, until the queue
// is empty. Returns true when it met the quit message (which it then leaves in the queue).
bool pumpMessages();

// Ends a message loop that has run for too long: after `milliseconds` the quit message is posted
// (with exit code `exitCode`) and expired() turns true. For tests whose failure would otherwise be
// a hang.
class Deadline {
public:
    explicit Deadline(UINT milliseconds, int exitCode = 99);
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
    ~Deadline();

    bool expired() const { return hasExpired; }

private:
    static void CALLBACK fired(HWND, UINT, UINT_PTR timer, DWORD);

    UINT_PTR timer;
    int exitCode;
    bool hasExpired = false;
};

std::string narrow(const wchar_t* text);
std::string windowText(HWND window);
bool runningUnderWine();

}  // namespace platform::test
