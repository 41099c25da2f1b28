// The main window as the player meets it: caption, styles, size, menu and keys.
#include "BattleApp.h"
#include "ResourceIds.h"
#include "ShellFixture.h"

#include <gmock/gmock.h>

#include <cctype>

namespace shelltest {
namespace {

using platform::test::BoxCatcher;
using testing::ElementsAre;
using testing::IsEmpty;

using WindowTest = FrameTest;

// Checks what Windows reports for the created window. The outer size is compared with fixed
// numbers, and the client size is then derived from it.
TEST_F(WindowTest, IsTheFixedSizeFrameWithCaptionSystemMenuAndMinimizeBox) {
    EXPECT_EQ(platform::test::windowText(window), "Vellumgard");

    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    constexpr DWORD asked = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked style is compared with the
    // whole mask; a test for non-zero would pass with half a caption.
    EXPECT_EQ(style & asked, asked);
    EXPECT_EQ(style & (WS_MAXIMIZEBOX | WS_THICKFRAME | WS_VISIBLE | WS_CHILD | WS_POPUP), 0u)
        << "no maximizing, no sizing border, hidden until InitInstance shows it";
    const DWORD extended = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    EXPECT_NE(extended & WS_EX_CLIENTEDGE, 0u);
    EXPECT_EQ(GetParent(window), nullptr);

    EXPECT_EQ(GetClassLongPtrW(window, GCL_STYLE),
              static_cast<ULONG_PTR>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON)),
              LoadIconW(nullptr, IDI_APPLICATION));

    RECT outer{};
    GetWindowRect(window, &outer);
    // right and bottom are exclusive, so the window is 870 - 200 = 670 wide and 700 - 0 = 700
    // high, the sizes the client check below starts from.
    EXPECT_EQ(outer.left, 200);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right, 870);
    EXPECT_EQ(outer.bottom, 700);

    // The client area is the outer size less frame, caption, menu bar and client edge, and smaller
    // than the 720 x 720 play area.
    RECT frameOnly{0, 0, 0, 0};
    // An empty rectangle grows by just the borders: left and top go negative, right and bottom
    // positive, so right - left is both side borders together. TRUE counts one row of menu bar.
    AdjustWindowRectEx(&frameOnly, style, TRUE, extended);
    const RECT client = frame->clientRect();
    EXPECT_EQ(client.right, 670 - (frameOnly.right - frameOnly.left));
    EXPECT_EQ(client.bottom, 700 - (frameOnly.bottom - frameOnly.top));
    EXPECT_LT(client.right, 720);
    EXPECT_LT(client.bottom, 720);
    RecordProperty("client_size",
                   std::to_string(client.right) + "x" + std::to_string(client.bottom));
}

struct MenuItem {
    std::string text;
    UINT id;
    UINT state;  // MF_GRAYED or 0
};

// Reads the popup as it stands at the call, by position, so the list also shows the order of the
// items.
std::vector<MenuItem> itemsOf(HMENU popup) {
    std::vector<MenuItem> items;
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        wchar_t text[64] = {};
        GetMenuStringW(popup, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        // The state is masked because GetMenuState can return other flags too; keeping MF_DISABLED
        // and MF_CHECKED lets an item that is disabled but not greyed, or checked, fail the
        // comparison.
        items.push_back({platform::test::narrow(text), GetMenuItemID(popup, i),
                         GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION) &
                             (MF_GRAYED | MF_DISABLED | MF_CHECKED)});
    }
    return items;
}

MATCHER_P3(Item, text, id, state, "") {
    return arg.text == text && arg.id == static_cast<UINT>(id) &&
           arg.state == static_cast<UINT>(state);
}

TEST_F(WindowTest, FilePopUpGreysDebugWhenItOpensAndLeavesExitEnabled) {
    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 1);
    wchar_t title[32] = {};
    GetMenuStringW(bar, 0, title, 32, MF_BYPOSITION);
    EXPECT_EQ(platform::test::narrow(title), "&File");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);

    // As the resource has it: nothing greyed, nothing checked.
    EXPECT_THAT(itemsOf(file), ElementsAre(Item("&Debug\tF2", VG_COMMAND_DEBUG, 0),
                                           Item("E&xit\tF6", VG_COMMAND_EXIT, 0)));

    // Opens no menu: this is the message Windows sends just before a popup shows, with position 0
    // and FALSE for not being the system menu. SendMessageW returns after the window has handled
    // it, so the next read sees the outcome.
    SendMessageW(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE));
    EXPECT_THAT(itemsOf(file), ElementsAre(Item("&Debug\tF2", VG_COMMAND_DEBUG, MF_GRAYED),
                                           Item("E&xit\tF6", VG_COMMAND_EXIT, 0)));
}

TEST(Resources, CarryTheAcceleratorTableThatTheWindowNeverLoads) {
    HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), L"GraphicsMenu");
    ASSERT_NE(table, nullptr);
    // Eight slots for three expected entries, so an extra one raises the count instead of being
    // cut off.
    ACCEL entries[8] = {};
    const int count = CopyAcceleratorTableW(table, entries, 8);
    ASSERT_EQ(count, 3);
    // Writes an entry as key->command, F2 as "113->100 virtual". Without FVIRTKEY the key would be
    // a character code, and 113 would mean q.
    const auto entry = [&](int i) {
        return std::to_string(entries[i].key) + "->" + std::to_string(entries[i].cmd) +
               ((entries[i].fVirt & FVIRTKEY) != 0 ? " virtual" : "");
    };
    EXPECT_EQ(entry(0), std::to_string(VK_F2) + "->100 virtual");
    EXPECT_EQ(entry(1), std::to_string(VK_F6) + "->106 virtual");
    EXPECT_EQ(entry(2), std::to_string(VK_F1) + "->107 virtual");
}

class TileResource : public testing::TestWithParam<const char*> {};

// Loaded as the renderer loads it and copied as it copies, each image shows exactly the colours
// of its resource, decoded without GDI: 8 bpp palettes and 24 bpp rows alike, the right way up.
TEST_P(TileResource, LoadsByNameAsA60By60BitmapOfItsOwnPixels) {
    const platform::Bitmap bitmap = platform::Bitmap::load(GetParam());
    ASSERT_NE(bitmap.handle(), nullptr);
    EXPECT_EQ(bitmap.size().cx, 60);
    EXPECT_EQ(bitmap.size().cy, 60);

    const platform::ClientDC screen{nullptr};
    // Made from the screen DC, since a new memory DC holds a 1 x 1 monochrome bitmap and a bitmap
    // compatible with that would lose the colours.
    const platform::Bitmap targetBitmap = platform::Bitmap::compatibleWith(screen.handle(), 60, 60);
    platform::MemoryDC source{screen};
    platform::MemoryDC target{screen};  // made after the bitmaps, so released before them
    source.select(bitmap);
    target.select(targetBitmap);
    target.copyFrom(source, 0, 0, 60, 60);
    EXPECT_TRUE(squareShows(Snapshot{target.handle(), 60, 60}, 0, 0, GetParam()));

    std::string lowerCase = GetParam();
    for (char& c : lowerCase) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    EXPECT_NE(platform::Bitmap::load(lowerCase.c_str()).handle(), nullptr) << "case is ignored";
}

INSTANTIATE_TEST_SUITE_P(Resources, TileResource, testing::ValuesIn(vg::tileNames),
                         [](const auto& info) { return std::string(info.param); });

TEST(Resources, NoBitmapOfAnUnknownName) {
    EXPECT_EQ(platform::Bitmap::load("CHAR8").handle(), nullptr);
}

// F2 and F6 are shown in the menu and F1 asks for help, but no accelerator table is loaded: none
// of them does anything, through the application's own message loop.
TEST(Keys, F1F2AndF6DoNothing) {
    vg::BattleState state;
    BattleApp app{state};
    app.showCommand = SW_HIDE;
    ASSERT_TRUE(app.InitInstance());
    HWND window = app.mainWindow->handle();
    const std::string before = dump(state);

    BoxCatcher catcher{BoxCatcher::press(IDNO)};
    for (const WPARAM key : {VK_F1, VK_F2, VK_F6}) {
        // lParam 1 is a repeat count of one; on the key-up, 0xC0000001 also sets bits 30 and 31,
        // for a key that was down and is being released.
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, 0xC0000001);
    }
    // WM_QUIT is handed out only once the queue has no posted messages left, so the loop takes all
    // six key messages first and then ends with code 0.
    PostQuitMessage(0);
    platform::test::Deadline deadline{10000};
    EXPECT_EQ(app.run(), 0);

    EXPECT_FALSE(deadline.expired());
    EXPECT_THAT(catcher.boxes, IsEmpty());
    // Quitting the loop destroys no window, so this shows that F6, printed beside Exit, did not
    // close it; the test then destroys it itself.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(dump(state), before);
    DestroyWindow(window);
}

}  // namespace
}  // namespace shelltest
