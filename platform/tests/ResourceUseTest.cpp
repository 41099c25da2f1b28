// The measure that the long-running window tests rely on: it must see objects and memory come and
// go, also under Wine, where the system's own counts are always 0.
#include "ResourceUse.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

namespace {

using platform::test::measureResourceUse;
using platform::test::ResourceUse;

HWND makeWindow(const wchar_t* className, DWORD style, HWND parent) {
    return CreateWindowExW(0, className, L"", style, 0, 0, 10, 10, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST(ResourceUse, SeesGdiAndUserObjectsAndMemoryComeAndGo) {
    // A thread's windows bring objects of the system's own (under Wine an input method window
    // while any window exists, and some GDI objects once): there before the count starts.
    HWND keeper = makeWindow(L"STATIC", WS_POPUP, nullptr);
    const ResourceUse before = measureResourceUse();
    EXPECT_GT(before.gdiObjects, 0);
    EXPECT_GT(before.workingSet, 0u);

    HGDIOBJ gdi[] = {CreateSolidBrush(RGB(1, 2, 3)), CreateSolidBrush(RGB(4, 5, 6)),
                     CreatePen(PS_SOLID, 1, RGB(7, 8, 9)), CreateBitmap(8, 8, 1, 32, nullptr)};
    const ResourceUse withGdi = measureResourceUse();
    EXPECT_EQ(withGdi.gdiObjects - before.gdiObjects, 4);
    EXPECT_EQ(withGdi.userObjects, before.userObjects);

    HMENU menus[] = {CreateMenu(), CreatePopupMenu()};
    HWND window = makeWindow(L"STATIC", WS_POPUP, nullptr);
    ASSERT_NE(makeWindow(L"STATIC", WS_CHILD, window), nullptr);
    EXPECT_EQ(measureResourceUse().userObjects - before.userObjects, 4);

    // Touched, so that it is in physical memory.
    constexpr std::size_t block = 32 * 1024 * 1024;
    void* memory = VirtualAlloc(nullptr, block, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(memory, nullptr);
    std::memset(memory, 1, block);
    const ResourceUse withMemory = measureResourceUse();
    EXPECT_GE(withMemory.workingSet, before.workingSet + block * 3 / 4);
    EXPECT_GE(withMemory.privateBytes, before.privateBytes + block * 3 / 4);

    VirtualFree(memory, 0, MEM_RELEASE);
    DestroyWindow(window);
    for (HMENU menu : menus) {
        DestroyMenu(menu);
    }
    for (HGDIOBJ object : gdi) {
        DeleteObject(object);
    }
    const ResourceUse after = measureResourceUse();
    EXPECT_EQ(after.gdiObjects, before.gdiObjects);
    EXPECT_EQ(after.userObjects, before.userObjects);
    EXPECT_LT(after.workingSet, withMemory.workingSet - block / 2);
    RecordProperty("resource_use", after.describe());
    DestroyWindow(keeper);
}

}  // namespace
