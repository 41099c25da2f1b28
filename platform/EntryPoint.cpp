// The program's entry point. Linked into the game executable itself, not taken from a library: the
// C runtime asks for WinMain only after the project's libraries have been searched.
#include "Application.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    platform::Application* app = platform::Application::current();
    if (app == nullptr) {
        return 1;
    }
    app->showCommand = showCommand;
    if (!app->InitInstance()) {
        return 1;
    }
    return app->run();
}
