/*
 * Keeps a process-wide pointer to the latest constructed application object and pumps its thread's
 * messages.
 */
#include "Application.h"

namespace platform {

namespace {
// Null before any constructor runs, so a static Application in another file registers safely.
Application* currentApplication = nullptr;
}  // namespace

Application::Application() {
    currentApplication = this;
}

Application::~Application() {
    // A later object may have replaced this one and must stay registered.
    if (currentApplication == this) {
        currentApplication = nullptr;
    }
}

Application* Application::current() {
    return currentApplication;
}

int Application::run() {
    MSG message{};
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            return -1;  // the loop itself failed; nothing more can be dispatched
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    // Here message is WM_QUIT, so PostQuitMessage(0) yields 0.
    return static_cast<int>(message.wParam);
}

}  // namespace platform
