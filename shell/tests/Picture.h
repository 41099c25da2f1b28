// Reading pictures in tests: the pixels of the back buffer (or of a window), and the pixels that a
// tile image should put on the screen, decoded from the executable's own BITMAP resource rather
// than through GDI, so that the two sides of a comparison are independent.
#pragma once

#include "ReadBack.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace shelltest {

// A copy of the top-left `width` x `height` pixels of a device context.
class Snapshot {
public:
    Snapshot(HDC source, int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    COLORREF pixel(int x, int y) const;

private:
    int w;
    int h;
    platform::readback::Pixels pixels;
};

// A BITMAP resource of this executable (8 bpp with a palette, or 24 bpp), decoded.
class ResourceImage {
public:
    explicit ResourceImage(const char* name);

    bool found() const { return !pixels.empty(); }
    int width() const { return w; }
    int height() const { return h; }
    int bitsPerPixel() const { return bpp; }
    COLORREF pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * w + x)]; }

private:
    int w = 0;
    int h = 0;
    int bpp = 0;
    std::vector<COLORREF> pixels;  // top-down rows
};

// Whether board square (x, y) of `picture` shows exactly the image `name`, pixel for pixel, as far
// as the square lies inside the picture.
testing::AssertionResult squareShows(const Snapshot& picture, int x, int y, const char* name);

}  // namespace shelltest
