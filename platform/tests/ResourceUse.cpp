/*
 * Takes a snapshot of the process's object counts and memory, and formats it as one line of text.
 * measureResourceUse chooses where the counts come from: GetGuiResources, or under Wine a walk
 * over the GDI handle table and a search for windows and menus. The memory figures come from the
 * same call in both cases. Nothing is kept between calls, so growth shows by comparing two
 * snapshots.
 */
#include "ResourceUse.h"

#include "BoxCatcher.h"

#include <psapi.h>
#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>

namespace platform::test {

namespace {

// One entry of the GDI handle table as Wine lays it out (its ntgdi.h); Type is 0 for a free one.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint32_t owner;
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
// The table is indexed as an array of this struct: at any size but 8 + 4 + 2 + 1 + 1 + 8 = 24
// bytes, entries after the first would be misread.
static_assert(sizeof(GdiHandleEntry) == 24);

constexpr std::size_t pebGdiTableOffset = 0xF8;  // GdiSharedHandleTable in the 64-bit PEB
constexpr std::size_t wineGdiHandles = 16384;    // Wine's MAX_GDI_HANDLES

// Wine numbers USER handles from 0x20 in steps of 2 (FIRST_USER_HANDLE to LAST_USER_HANDLE), and
// accepts a handle's low word alone for the object that holds that number now.
constexpr std::uintptr_t firstUserHandle = 0x20;
constexpr std::uintptr_t lastUserHandle = 0xFFEF;

// Returns -1 when the table cannot be reached, which keeps a failure apart from a true count of 0.
long wineGdiObjects() {
    PROCESS_BASIC_INFORMATION process{};
    if (NtQueryInformationProcess(GetCurrentProcess(), ProcessBasicInformation, &process,
                                  sizeof process, nullptr) != 0) {
        return -1;
    }
    const auto* peb = reinterpret_cast<const char*>(process.PebBaseAddress);
    const auto* table = *reinterpret_cast<const GdiHandleEntry* const*>(peb + pebGdiTableOffset);
    if (table == nullptr) {
        return -1;
    }
    long used = 0;
    for (std::size_t i = 0; i < wineGdiHandles; ++i) {
        used += table[i].type != 0 ? 1 : 0;
    }
    return used;
}

BOOL CALLBACK countChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

// EnumChildWindows descends into grandchildren by itself, so countChild must not recurse, or
// deeper windows would be counted twice.
BOOL CALLBACK countWindowAndChildren(HWND window, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    EnumChildWindows(window, countChild, count);
    return TRUE;
}

long wineUserObjects() {
    long count = 0;
    EnumThreadWindows(GetCurrentThreadId(), countWindowAndChildren,
                      reinterpret_cast<LPARAM>(&count));
    // Menus do not turn up in a window enumeration, so each number is tried in turn: 0x20, 0x22
    // and so on up to 0xFFEE.
    for (std::uintptr_t handle = firstUserHandle; handle <= lastUserHandle; handle += 2) {
        count += IsMenu(reinterpret_cast<HMENU>(handle)) ? 1 : 0;
    }
    return count;
}

double mebibytes(std::size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

std::string ResourceUse::describe() const {
    char text[128];
    std::snprintf(text, sizeof text, "GDI %ld, USER %ld, working set %.1f MiB, private %.1f MiB",
                  gdiObjects, userObjects, mebibytes(workingSet), mebibytes(privateBytes));
    return text;
}

ResourceUse measureResourceUse() {
    ResourceUse use;
    HANDLE self = GetCurrentProcess();
    if (runningUnderWine()) {
        use.gdiObjects = wineGdiObjects();
        use.userObjects = wineUserObjects();
    } else {
        use.gdiObjects = static_cast<long>(GetGuiResources(self, GR_GDIOBJECTS));
        use.userObjects = static_cast<long>(GetGuiResources(self, GR_USEROBJECTS));
    }
    // cb must hold the size before the call. If the call fails, both memory figures stay 0.
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(self, &memory, sizeof memory)) {
        use.workingSet = memory.WorkingSetSize;
        use.privateBytes = memory.PagefileUsage;
    }
    return use;
}

}  // namespace platform::test
