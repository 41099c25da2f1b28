/*
 * Reads pixels by having GDI draw into a DIB section and copying its memory into a vector. Both
 * public functions go through drawnLike; they differ in the context it imitates and in who
 * supplies the drawing.
 */
#include "ReadBack.h"

namespace platform::readback {

namespace {

Pixels drawnLike(HDC like, int width, int height, const std::function<void(HDC)>& draw) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;  // top-down, so that rows read in order
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC memory = CreateCompatibleDC(like);
    HBITMAP target = CreateDIBSection(memory, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    // Either may have failed alone, so both are released. Callers get an empty vector and must
    // check its size before indexing.
    if (memory == nullptr || target == nullptr) {
        DeleteObject(target);
        DeleteDC(memory);
        return {};
    }
    HGDIOBJ original = SelectObject(memory, target);
    draw(memory);
    GdiFlush();  // the bits are read directly, behind GDI's back
    const auto* words = static_cast<const std::uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so pixel (x, y) is at y * width + x: with width 10,
    // (3, 2) is element 23.
    Pixels pixels(words,
                  words + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SelectObject(memory, original);
    // Deleted only after `original` is back, since DeleteObject fails on a selected bitmap.
    DeleteObject(target);
    DeleteDC(memory);
    return pixels;
}

}  // namespace

Pixels drawn(int width, int height, const std::function<void(HDC target)>& draw) {
    HDC screen = GetDC(nullptr);
    Pixels pixels = drawnLike(screen, width, height, draw);
    ReleaseDC(nullptr, screen);
    return pixels;
}

Pixels copied(HDC source, int x, int y, int width, int height) {
    return drawnLike(source, width, height, [&](HDC target) {
        BitBlt(target, 0, 0, width, height, source, x, y, SRCCOPY);
    });
}

}  // namespace platform::readback
