// The baseline of the start-up benchmark: a bare window of the game's size, styles, class styles
// and menu, carrying the game's resources, that fills its client area with one colour when asked
// to paint and otherwise waits for input. Of the game itself nothing runs: no art is loaded, no
// back buffer made, no battle set up, so what the game takes beyond this is its own.
#include <windows.h>

namespace {

constexpr wchar_t className[] = L"VellumgardBareWindow";
constexpr COLORREF fillColour = RGB(64, 96, 0);  // a green of the grass, unlike any background

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        HBRUSH brush = CreateSolidBrush(fillColour);
        FillRect(dc, &paint.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (RegisterClassExW(&windowClass) == 0) {
        return 1;
    }
    HWND window = CreateWindowExW(WS_EX_CLIENTEDGE, className, L"Vellumgard",
                                  WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 200, 0, 670, 700,
                                  nullptr, LoadMenuW(instance, L"GraphicsMenu"), instance, nullptr);
    if (window == nullptr) {
        return 1;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
