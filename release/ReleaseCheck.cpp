// release-check: what scripts/release.sh asks of a vellumgard.exe unpacked from its package, under
// Wine as on Windows.
//
//   release-check verify EXE VERSION
//                                holds EXE to the identity of the game at VERSION (its version
//                                information and its manifest's assembly version; ExeIdentity.h
//                                says which fields), naming each field that is not so
//   release-check version EXE    prints the version information, one NAME<TAB>VALUE line each
//   release-check manifest EXE   prints the manifest resource as it is, or fails when there is none
//   release-check run EXE        starts EXE as a double-click would, in its own folder; waits
//                                until its window "Vellumgard" shows the board (an empty grass
//                                square on the screen equal to the GRASS tile of EXE's own
//                                resources); sends the window a close request (WM_CLOSE) and
//                                waits for the program to end. Succeeds only when it ends by
//                                itself with exit code 0.
//
// Exit status 0 on success, 1 when EXE does not do or carry what was asked (with one line on
// standard error saying what), 2 for a bad command line.
#include "ExeIdentity.h"
#include "ReadBack.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD showMilliseconds = 30000;
constexpr DWORD endMilliseconds = 15000;
constexpr DWORD pollMilliseconds = 20;

// Square (5, 1): empty, unmarked grass as the battle begins, well inside the client area. The
// game fills it with its GRASS tile, pixel for pixel.
constexpr int squareLeft = 5 * 60;
constexpr int squareTop = 1 * 60;
constexpr int squareSide = 60;

// VERSION of the command line when it is MAJOR.MINOR.PATCH, as the project's version is, or "".
std::string versionWord(const std::wstring& word) {
    std::string version;
    int parts = 1;
    bool digitBefore = false;
    for (const wchar_t c : word) {
        if (c >= L'0' && c <= L'9') {
            digitBefore = true;
        } else if (c == L'.' && digitBefore && parts < 3) {
            digitBefore = false;
            ++parts;
        } else {
            return "";
        }
        version.push_back(static_cast<char>(c));
    }
    return parts == 3 && digitBefore ? version : "";
}

int fail(const wchar_t* exe, const char* what) {
    std::fprintf(stderr, "release-check: %ls: %s\n", exe, what);
    return 1;
}

int printVersion(const std::wstring& exe) {
    const auto info = vg::release::readVersionInfo(exe);
    if (!info) {
        return fail(exe.c_str(), "carries no version information");
    }
    std::printf("FixedFileVersion\t%s\n", vg::release::toString(info->fileVersion).c_str());
    std::printf("FixedProductVersion\t%s\n", vg::release::toString(info->productVersion).c_str());
    std::printf("FileFlags\t%lu\n", static_cast<unsigned long>(info->fileFlags));
    std::printf("FileType\t%s\n", info->fileType == VFT_APP ? "application" : "other");
    for (const auto& [name, value] : info->strings) {
        std::printf("%s\t%s\n", name.c_str(), value.c_str());
    }
    return 0;
}

int verify(const std::wstring& exe, const std::wstring& version) {
    const std::string expected = versionWord(version);
    if (expected.empty()) {
        std::fprintf(stderr, "release-check: the version %ls is not MAJOR.MINOR.PATCH\n",
                     version.c_str());
        return 2;
    }
    const std::vector<std::string> problems = vg::release::identityProblems(exe, expected);
    for (const std::string& problem : problems) {
        std::fprintf(stderr, "release-check: %ls: %s\n", exe.c_str(), problem.c_str());
    }
    if (!problems.empty()) {
        return 1;
    }
    std::printf("identity\tversion %s (%s.0), Vellumgard, vellumgard.exe, manifest %s.0\n",
                expected.c_str(), expected.c_str(), expected.c_str());
    return 0;
}

int printManifest(const std::wstring& exe) {
    const auto manifest = vg::release::readManifest(exe);
    if (!manifest) {
        return fail(exe.c_str(), "carries no manifest resource (RT_MANIFEST, id 1)");
    }
    _setmode(_fileno(stdout), _O_BINARY);  // the bytes as they are, with no CR added
    std::fwrite(manifest->data(), 1, manifest->size(), stdout);
    return 0;
}

struct Search {
    DWORD process;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM lParam) {
    auto& search = *reinterpret_cast<Search*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t caption[64] = {};
    GetWindowTextW(window, caption, 64);
    if (owner == search.process && IsWindowVisible(window) &&
        std::wcscmp(caption, L"Vellumgard") == 0) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

using platform::readback::Pixels;

// The GRASS tile as the executable carries it, or nothing when it carries none.
std::optional<Pixels> grassTile(const std::wstring& exe) {
    HMODULE file = LoadLibraryExW(exe.c_str(), nullptr,
                                  LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (file == nullptr) {
        return std::nullopt;
    }
    auto* bitmap =
        static_cast<HBITMAP>(LoadImageW(file, L"GRASS", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    FreeLibrary(file);
    if (bitmap == nullptr) {
        return std::nullopt;
    }
    Pixels tile = platform::readback::drawn(squareSide, squareSide, [&](HDC memory) {
        HDC source = CreateCompatibleDC(memory);
        HGDIOBJ original = SelectObject(source, bitmap);
        BitBlt(memory, 0, 0, squareSide, squareSide, source, 0, 0, SRCCOPY);
        SelectObject(source, original);
        DeleteDC(source);
    });
    DeleteObject(bitmap);
    return tile;
}

// What the screen shows of the sampled square. The screen is read rather than the window, since
// under Wine a window's pixels reach the display only once its process has painted them.
Pixels shownSquare(HWND window) {
    POINT origin{squareLeft, squareTop};
    ClientToScreen(window, &origin);
    HDC screen = GetDC(nullptr);
    Pixels square = platform::readback::copied(screen, origin.x, origin.y, squareSide, squareSide);
    ReleaseDC(nullptr, screen);
    return square;
}

int runAndClose(const std::wstring& exe) {
    const std::size_t slash = exe.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : exe.substr(0, slash);
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &process)) {
        return fail(exe.c_str(), "could not be started");
    }
    CloseHandle(process.hThread);
    auto end = [&](int status) {
        if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, endMilliseconds);
        }
        CloseHandle(process.hProcess);
        return status;
    };

    const std::optional<Pixels> grass = grassTile(exe);
    if (!grass) {
        return end(fail(exe.c_str(), "carries no GRASS bitmap"));
    }

    const ULONGLONG started = GetTickCount64();
    Search search{process.dwProcessId, nullptr};
    bool board = false;
    while (!board) {
        if (WaitForSingleObject(process.hProcess, pollMilliseconds) == WAIT_OBJECT_0) {
            return end(fail(exe.c_str(), "ended before it showed its board"));
        }
        if (GetTickCount64() - started > showMilliseconds) {
            return end(fail(exe.c_str(), search.found == nullptr
                                             ? "showed no window \"Vellumgard\" within 30 s"
                                             : "showed its window but no board within 30 s"));
        }
        if (search.found == nullptr) {
            EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        }
        board = search.found != nullptr && shownSquare(search.found) == *grass;
    }
    const ULONGLONG shown = GetTickCount64();
    std::printf("window\t\"Vellumgard\" showing the board after %llu ms\n", shown - started);

    PostMessageW(search.found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, endMilliseconds) != WAIT_OBJECT_0) {
        return end(fail(exe.c_str(), "did not end within 15 s of a close request"));
    }
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    std::printf("close request\tended the program after %llu ms with exit code %lu\n",
                GetTickCount64() - shown, static_cast<unsigned long>(exitCode));
    if (exitCode != 0) {
        return end(fail(exe.c_str(), "ended with an exit code other than 0"));
    }
    return end(0);
}

int usage() {
    std::fprintf(stderr, "usage: release-check verify EXE VERSION | version|manifest|run EXE\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        return usage();
    }
    const std::wstring command = argv[1];
    const std::wstring exe = argv[2];
    if (command == L"verify") {
        return argc == 4 ? verify(exe, argv[3]) : usage();
    }
    if (argc != 3) {
        return usage();
    }
    if (command == L"version") {
        return printVersion(exe);
    }
    if (command == L"manifest") {
        return printManifest(exe);
    }
    if (command == L"run") {
        return runAndClose(exe);
    }
    return usage();
}
