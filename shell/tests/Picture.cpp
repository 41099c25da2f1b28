/*
 * Compares a captured picture with the bitmap resources it should have been drawn from, pixel by
 * pixel. Snapshot copies the pixels out of a device context once, and ResourceImage decodes a
 * bitmap from the running executable by itself, without GDI drawing. squareShows brings the two
 * together as COLORREF values, fetching each image through a cache, and its failure message says
 * how many pixels differ and where the first one is.
 */
#include "Picture.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string_view>

namespace shelltest {

Snapshot::Snapshot(HDC source, int width, int height)
    : w(width), h(height), pixels(platform::readback::copied(source, 0, 0, width, height)) {
    // With both sizes zero, squareShows skips every pixel and reports a failure instead of
    // indexing the empty vector.
    if (pixels.empty()) {
        w = h = 0;  // nothing could be read: a picture with no square in it
    }
}

COLORREF Snapshot::pixel(int x, int y) const {
    return platform::readback::colourOf(pixels[static_cast<std::size_t>(y * w + x)]);
}

ResourceImage::ResourceImage(const char* name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceA(module, name, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (resource == nullptr) {
        return;
    }
    const auto* data =
        static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource)));
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    // Only uncompressed 8-bit palette and 24-bit images are decoded; others leave the pixels
    // unfilled.
    if (header.biCompression != BI_RGB || (header.biBitCount != 8 && header.biBitCount != 24)) {
        return;
    }
    w = header.biWidth;
    const bool bottomUp = header.biHeight > 0;
    h = bottomUp ? header.biHeight : -header.biHeight;
    bpp = header.biBitCount;
    const std::uint8_t* palette = data + header.biSize;
    // A zero biClrUsed means the full palette of 256 entries, four bytes each; the pixel rows
    // start right after it.
    const std::size_t colours = bpp == 8 ? (header.biClrUsed != 0 ? header.biClrUsed : 256) : 0;
    const std::uint8_t* bits = palette + colours * 4;
    // Rows are padded to whole 32-bit words: 61 pixels at 8 bits are 488 bits, so 64 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;

    pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        // A positive biHeight stores the bottom row first: with 60 rows, y = 0 reads stored row
        // 59.
        const std::uint8_t* row =
            bits + stride * static_cast<std::size_t>(bottomUp ? h - 1 - y : y);
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* bgr = bpp == 8 ? palette + 4 * row[x] : row + 3 * x;
            pixels[static_cast<std::size_t>(y * w + x)] = RGB(bgr[2], bgr[1], bgr[0]);
        }
    }
}

namespace {

// Decoded once: the executable's resources do not change while it runs.
const ResourceImage& resourceImage(const char* name) {
    // References into a std::map survive later insertions, so a returned image stays valid.
    static std::map<std::string, ResourceImage, std::less<>> decoded;
    auto found = decoded.find(std::string_view{name});
    if (found == decoded.end()) {
        found = decoded.emplace(name, ResourceImage{name}).first;
    }
    return found->second;
}

}  // namespace

testing::AssertionResult squareShows(const Snapshot& picture, int x, int y, const char* name) {
    const ResourceImage& image = resourceImage(name);
    if (!image.found()) {
        return testing::AssertionFailure() << "no readable BITMAP resource " << name;
    }
    int wrong = 0;
    int compared = 0;
    std::ostringstream first;
    for (int j = 0; j < image.height(); ++j) {
        for (int i = 0; i < image.width(); ++i) {
            const int px = x * 60 + i;
            const int py = y * 60 + j;
            if (px >= picture.width() || py >= picture.height()) {
                continue;
            }
            ++compared;
            const COLORREF seen = picture.pixel(px, py);
            const COLORREF expected = image.pixel(i, j);
            // The && counts differing pixels only, and the first of them alone is described.
            if (seen != expected && wrong++ == 0) {
                first << std::hex << "first at (" << std::dec << i << ", " << j
                      << ") of the square: 0x" << std::hex << seen << " where " << name << " has 0x"
                      << expected;
            }
        }
    }
    // Without this check a square wholly off the picture would pass with nothing compared.
    if (compared == 0) {
        return testing::AssertionFailure()
               << "square (" << x << ", " << y << ") lies outside the " << picture.width() << " x "
               << picture.height() << " picture";
    }
    if (wrong == 0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "square (" << x << ", " << y << ") is not " << name
                                       << ": " << wrong << " pixels differ, " << first.str();
}

}  // namespace shelltest
