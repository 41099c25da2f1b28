// Pictures held as plain red-green-blue pixels while the art is composed; the file formats
// (Bmp.h, Png.h) only encode what is here.
#pragma once

#include "RgbaImage.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace vg::art {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    friend auto operator<=>(const Rgb&, const Rgb&) = default;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill = {})
        : w(width), h(height), px(static_cast<std::size_t>(width * height), fill) {}

    int width() const { return w; }
    int height() const { return h; }

    // Precondition: 0 <= x < width(), 0 <= y < height(); y counts from the top.
    Rgb& at(int x, int y) { return px[index(x, y)]; }
    const Rgb& at(int x, int y) const { return px[index(x, y)]; }

    const std::vector<Rgb>& pixels() const { return px; }

    friend bool operator==(const Image&, const Image&) = default;

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y * w + x); }

    int w = 0;
    int h = 0;
    std::vector<Rgb> px;
};

// The picture with n added to each of red, green and blue of every pixel, capped at 255: how the
// range marks lighten a terrain tile.
Image raised(const Image& image, int n);

// Copies `source` into `target` with its top-left corner at (x, y), each source pixel becoming a
// zoom x zoom block; what falls outside `target` is dropped.
void paste(Image& target, const Image& source, int x, int y, int zoom = 1);

// The same picture as the portable drawing code holds it (every pixel opaque), and back
// (alpha dropped).
RgbaImage toRgba(const Image& image);
Image fromRgba(const RgbaImage& image);

// The colours the picture uses, each once, in ascending red-green-blue order.
std::vector<Rgb> coloursOf(const Image& image);

}  // namespace vg::art
