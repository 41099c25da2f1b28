/*
 * Operations on whole pictures: brightening, enlarged copying, conversion to and from the RGBA
 * form, and listing the colours. Only paste changes a picture it is given; the others return a new
 * result.
 */
#include "Image.h"

#include <algorithm>

namespace vg::art {

Image raised(const Image& image, int n) {
    // The sum is an int, so 250 + 10 is capped from 260 to 255 before it is narrowed; in a byte it
    // would wrap to 4.
    auto lift = [n](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(255, v + n)); };
    Image out = image;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            Rgb& p = out.at(x, y);
            p = {lift(p.r), lift(p.g), lift(p.b)};
        }
    }
    return out;
}

void paste(Image& target, const Image& source, int x, int y, int zoom) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            for (int dy = 0; dy < zoom; ++dy) {
                for (int dx = 0; dx < zoom; ++dx) {
                    const int tx = x + sx * zoom + dx;
                    const int ty = y + sy * zoom + dy;
                    // Checked for each target pixel, because x and y may be negative, as
                    // figureCrop passes them, and a block may lie partly outside.
                    if (tx >= 0 && tx < target.width() && ty >= 0 && ty < target.height()) {
                        target.at(tx, ty) = source.at(sx, sy);
                    }
                }
            }
        }
    }
}

RgbaImage toRgba(const Image& image) {
    RgbaImage out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb& p = image.at(x, y);
            out.setPixel(x, y, {p.r, p.g, p.b, 255});
        }
    }
    return out;
}

Image fromRgba(const RgbaImage& image) {
    Image out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgba p = image.pixel(x, y);
            out.at(x, y) = {p.r, p.g, p.b};
        }
    }
    return out;
}

// unique removes only equal neighbours, so the sort has to come first. encodeBmp8 relies on the
// order too, for its binary search.
std::vector<Rgb> coloursOf(const Image& image) {
    std::vector<Rgb> colours = image.pixels();
    std::sort(colours.begin(), colours.end());
    colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
    return colours;
}

}  // namespace vg::art
