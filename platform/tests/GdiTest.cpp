// What GDI does with the copies the renderer makes, checked on the system the tests run on.
#include "Gdi.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

// The kinds of source bitmap: device-dependent (what CreateCompatibleBitmap and LoadBitmap give),
// or a DIB section of 8 bpp (the resource files' format) or of 32 bpp (what Bitmap::load gives).
class LargeCopy : public testing::TestWithParam<int> {};

// Every tile copy asks for 80 x 80 pixels from a 60 x 60 bitmap: only the bitmap's own pixels
// may land, the rest of the requested rectangle keeps what it had.
TEST_P(LargeCopy, TransfersOnlyTheSourceBitmapsOwnPixels) {
    platform::ClientDC screen{nullptr};
    platform::Bitmap targetBitmap = platform::Bitmap::compatibleWith(screen.handle(), 200, 200);
    platform::MemoryDC source{screen};
    platform::MemoryDC target{screen};  // made after the bitmap, so released before it
    target.select(targetBitmap);
    target.fillRect(RECT{0, 0, 200, 200}, platform::Brush::stock(WHITE_BRUSH));

    HBITMAP sourceBitmap = nullptr;
    if (GetParam() == 0) {
        sourceBitmap = CreateCompatibleBitmap(screen.handle(), 60, 60);
    } else {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info{};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = 60;
        info.header.biHeight = 60;  // bottom-up, as the resource bitmaps are
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(GetParam());
        info.colours[1] = RGBQUAD{0, 0, 255, 0};  // red, so that the fill below matches exactly
        void* bits = nullptr;
        sourceBitmap = CreateDIBSection(screen.handle(), reinterpret_cast<BITMAPINFO*>(&info),
                                        DIB_RGB_COLORS, &bits, nullptr, 0);
    }
    ASSERT_NE(sourceBitmap, nullptr);
    HGDIOBJ original = SelectObject(source.handle(), sourceBitmap);
    HBRUSH redBrush = CreateSolidBrush(red);
    RECT whole{0, 0, 60, 60};
    FillRect(source.handle(), &whole, redBrush);
    DeleteObject(redBrush);

    target.copyFrom(source, 10, 10, 80, 80);

    EXPECT_EQ(GetPixel(target.handle(), 10, 10), red);
    EXPECT_EQ(GetPixel(target.handle(), 69, 69), red);  // the bitmap's last pixel
    for (int i = 10; i < 90; i += 3) {
        EXPECT_EQ(GetPixel(target.handle(), 70, i), white) << "right of the bitmap, row " << i;
        EXPECT_EQ(GetPixel(target.handle(), i, 70), white) << "below the bitmap, column " << i;
    }
    EXPECT_EQ(GetPixel(target.handle(), 89, 89), white);

    SelectObject(source.handle(), original);
    DeleteObject(sourceBitmap);
}

INSTANTIATE_TEST_SUITE_P(Gdi, LargeCopy, testing::Values(0, 8, 32), [](const auto& info) {
    return info.param == 0 ? std::string("DeviceDependentSource")
                           : "DibSection" + std::to_string(info.param) + "BppSource";
});

}  // namespace
