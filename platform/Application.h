// The application object: one per process, made during static initialisation. The program's entry
// point (EntryPoint.cpp) records how the program was asked to show itself, calls InitInstance,
// and then runs the message loop until the main window has gone.
#pragma once

#include <windows.h>

namespace platform {

class FrameWindow;

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // Sets the program up, typically by creating the main window and storing it in mainWindow.
    // Returning false ends the program at once.
    virtual bool InitInstance() = 0;

    // Retrieves and dispatches messages until WM_QUIT; returns the quit message's exit code.
    int run();

    // The application object of the process, or nullptr when none exists (as in tests of a
    // window alone).
    static Application* current();

    FrameWindow* mainWindow = nullptr;  // cleared when the main window is destroyed
    int showCommand = SW_SHOWDEFAULT;   // the show command the program was started with
};

}  // namespace platform
