// Start-up and idle of the game against a bare window of the same size, styles and menu
// (bare-window.exe), both started as a player would start them, as new processes.
//
//   startup-bench [--quick] GAME BARE      the two programs' paths (Windows paths)
//
// Time to the first painted picture: from just before CreateProcess until the screen shows the
// program's picture in its window's client area. The picture is the one the program settles on:
// taken once from a first, unmeasured start of each program (which also warms Wine, the disk cache
// and the prefix), as eight full-width rows of the client area; a measured start has painted once
// the screen shows exactly those rows. The screen is read, not the window, because under Wine a
// window's pixels reach the display only when its process hands them over after painting.
// Starts alternate between the two programs, and each figure is the median of all starts (20
// of each).
//
// Peak working set: the process's peak, read just before each start is closed (median of all).
// Idle: the CPU time the process used during a wait of ten seconds after its first picture, with
// no input; read from the system's process list, since under Wine GetProcessTimes of another
// process gives the caller's own times.
//
// --quick makes one measured start of each and waits one second: for checking that it runs.
//
// Prints one figure a line, its name and its value separated by a TAB.
#include "Figures.h"
#include "ReadBack.h"
#include "Timing.h"

#include <windows.h>

#include <psapi.h>  // after windows.h, which they build on
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int sampleRows = 8;
constexpr DWORD pollMilliseconds = 1;
constexpr double giveUpMilliseconds = 30000;
constexpr DWORD settleMilliseconds = 1000;  // a reference picture has stayed the same this long
constexpr DWORD closeMilliseconds = 10000;

// Thrown when a program does not behave as measured here; the programs still running are closed
// on the way out.
struct Failure {
    std::wstring program;
    const char* what;
};

[[noreturn]] void fail(const std::wstring& program, const char* what) {
    throw Failure{program, what};
}

double nowMilliseconds() {
    return bench::nowMicroseconds() / 1000;
}

// The rows of a window's client area as the screen shows them: sampleRows rows spread evenly
// from top to bottom, each across the whole width, as 0x00RRGGBB values.
std::vector<std::uint32_t> shownRows(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const int width = client.right;
    const int height = client.bottom;
    if (width <= 0 || height <= 0) {
        return {};
    }

    HDC screen = GetDC(nullptr);
    platform::readback::Pixels pixels = platform::readback::drawn(width, sampleRows, [&](HDC rows) {
        for (int row = 0; row < sampleRows; ++row) {
            const int y = (2 * row + 1) * height / (2 * sampleRows);
            BitBlt(rows, 0, row, width, 1, screen, origin.x, origin.y + y, SRCCOPY);
        }
    });
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The CPU time, user and kernel, that process `id` has used so far, in milliseconds.
double cpuMilliseconds(DWORD id) {
    std::vector<unsigned char> list(1 << 16);
    for (;;) {
        ULONG needed = 0;
        const NTSTATUS status = NtQuerySystemInformation(SystemProcessInformation, list.data(),
                                                         static_cast<ULONG>(list.size()), &needed);
        if (status == 0) {
            break;
        }
        if (status != static_cast<NTSTATUS>(0xC0000004L)) {  // STATUS_INFO_LENGTH_MISMATCH
            return -1;
        }
        list.resize(std::max<std::size_t>(list.size() * 2, needed + 4096));
    }
    for (std::size_t offset = 0;;) {
        const auto* process = reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(&list[offset]);
        if (reinterpret_cast<std::uintptr_t>(process->UniqueProcessId) == id) {
            return static_cast<double>(process->UserTime.QuadPart + process->KernelTime.QuadPart) /
                   1e4;  // from units of 100 ns
        }
        if (process->NextEntryOffset == 0) {
            return -1;
        }
        offset += process->NextEntryOffset;
    }
}

struct Program {
    explicit Program(std::wstring path) : path(std::move(path)) {}

    std::wstring path;
    std::vector<std::uint32_t> picture;  // what its window shows once painted
    std::vector<double> startMilliseconds;
    std::vector<double> peakMegabytes;
    double idleCpuMilliseconds = 0;
};

// One running instance of a program, closed through its window (or ended) when it goes.
class Run {
public:
    explicit Run(const Program& program) : program(program) {
        std::wstring commandLine = L"\"" + program.path + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started = nowMilliseconds();
        if (!CreateProcessW(program.path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &info)) {
            fail(program.path, "could not be started");
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
    ~Run() {
        // Closed as a player closes it, through its window; one that never showed is ended.
        if (window == nullptr || !PostMessageW(window, WM_CLOSE, 0, 0) ||
            WaitForSingleObject(info.hProcess, closeMilliseconds) != WAIT_OBJECT_0) {
            TerminateProcess(info.hProcess, 1);
            WaitForSingleObject(info.hProcess, closeMilliseconds);
        }
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }

    // Waits until the window shows `picture`; returns the milliseconds since the start.
    double waitForPicture(const std::vector<std::uint32_t>& picture) {
        for (;;) {
            awaitWindow();
            if (shownRows(window) == picture) {
                return nowMilliseconds() - started;
            }
            Sleep(pollMilliseconds);
        }
    }

    // Waits until the window's picture has stayed the same for settleMilliseconds and returns it.
    std::vector<std::uint32_t> settledPicture() {
        awaitWindow();
        std::vector<std::uint32_t> last = shownRows(window);
        double since = nowMilliseconds();
        while (nowMilliseconds() - since < settleMilliseconds) {
            Sleep(50);
            checkAlive();
            std::vector<std::uint32_t> now = shownRows(window);
            if (now != last) {
                last = std::move(now);
                since = nowMilliseconds();
            }
        }
        return last;
    }

    double peakMegabytes() const {
        PROCESS_MEMORY_COUNTERS memory{};
        memory.cb = sizeof memory;
        if (!GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory)) {
            fail(program.path, "its memory counters could not be read");
        }
        return static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    }

    double cpu() const {
        const double used = cpuMilliseconds(info.dwProcessId);
        if (used < 0) {
            fail(program.path, "its CPU time could not be read");
        }
        return used;
    }

private:
    void checkAlive() const {
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_OBJECT_0) {
            fail(program.path, "ended before it had shown its picture");
        }
        if (nowMilliseconds() - started > giveUpMilliseconds) {
            fail(program.path, "showed no picture within 30 s");
        }
    }

    // The process's visible top-level window, once it has one.
    void awaitWindow() {
        while (window == nullptr) {
            checkAlive();
            EnumWindows(
                [](HWND candidate, LPARAM self) -> BOOL {
                    auto& run = *reinterpret_cast<Run*>(self);
                    DWORD owner = 0;
                    GetWindowThreadProcessId(candidate, &owner);
                    if (owner == run.info.dwProcessId && IsWindowVisible(candidate)) {
                        run.window = candidate;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(this));
            if (window == nullptr) {
                Sleep(pollMilliseconds);
            }
        }
        checkAlive();
    }

    const Program& program;
    PROCESS_INFORMATION info{};
    double started = 0;
    HWND window = nullptr;
};

void printFigure(const char* name, double value) {
    std::printf("%s\t%.2f\n", name, value);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    bool quick = false;
    std::vector<std::wstring> paths;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--quick") == 0) {
            quick = true;
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: startup-bench [--quick] GAME BARE\n");
        return 2;
    }
    const int starts = quick ? 1 : 20;
    const DWORD idleMilliseconds = quick ? 1000 : 10000;

    Program game{paths[0]};
    Program bare{paths[1]};
    Program* const programs[] = {&game, &bare};
    try {
        for (Program* program : programs) {
            Run first{*program};
            program->picture = first.settledPicture();
        }
        for (int i = 0; i < starts; ++i) {
            // Each goes first in every other round, so that neither always follows the other.
            for (int k = 0; k < 2; ++k) {
                Program& program = *programs[(i + k) % 2];
                Run run{program};
                program.startMilliseconds.push_back(run.waitForPicture(program.picture));
                program.peakMegabytes.push_back(run.peakMegabytes());
            }
        }
        for (Program* program : programs) {
            Run run{*program};
            run.waitForPicture(program->picture);
            const double before = run.cpu();
            Sleep(idleMilliseconds);
            program->idleCpuMilliseconds = run.cpu() - before;
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "startup-bench: %ls: %s\n", failure.program.c_str(), failure.what);
        return 1;
    }

    const double gameStart = bench::median(game.startMilliseconds);
    const double bareStart = bench::median(bare.startMilliseconds);
    const double gamePeak = bench::median(game.peakMegabytes);
    const double barePeak = bench::median(bare.peakMegabytes);
    printFigure("starts", starts);
    printFigure(bench::figure::startGame_ms, gameStart);
    printFigure(bench::figure::startBare_ms, bareStart);
    printFigure(bench::figure::startRatio, gameStart / bareStart);
    printFigure(bench::figure::peakGame_MB, gamePeak);
    printFigure(bench::figure::peakBare_MB, barePeak);
    printFigure(bench::figure::peakAbove_MB, gamePeak - barePeak);
    printFigure(bench::figure::idle_s, idleMilliseconds / 1000.0);
    printFigure(bench::figure::idleCpuGame_ms, game.idleCpuMilliseconds);
    printFigure(bench::figure::idleCpuBare_ms, bare.idleCpuMilliseconds);
    return 0;
}
