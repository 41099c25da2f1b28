// A picture as 8-bit red, green, blue and alpha per pixel, rows from the top: the layout a web
// page's canvas takes in one copy.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vg {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

class RgbaImage {
public:
    static constexpr std::size_t bytesPerPixel = 4;

    RgbaImage() = default;
    // Precondition: width and height are 0 or more.
    RgbaImage(std::int32_t width, std::int32_t height)
        : w(width), h(height),
          px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel) {}

    std::int32_t width() const { return w; }
    std::int32_t height() const { return h; }

    // Precondition: 0 <= x < width(), 0 <= y < height().
    Rgba pixel(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = &px[offset(x, y)];
        return {p[0], p[1], p[2], p[3]};
    }
    void setPixel(std::int32_t x, std::int32_t y, Rgba c) {
        std::uint8_t* p = &px[offset(x, y)];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

    // Row y starts at row(y); a row is width() * 4 bytes and the next row follows at once.
    std::uint8_t* row(std::int32_t y) { return px.data() + offset(0, y); }
    const std::uint8_t* row(std::int32_t y) const { return px.data() + offset(0, y); }

    const std::vector<std::uint8_t>& bytes() const { return px; }

    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;

private:
    std::size_t offset(std::int32_t x, std::int32_t y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                static_cast<std::size_t>(x)) *
               bytesPerPixel;
    }

    std::int32_t w = 0;
    std::int32_t h = 0;
    std::vector<std::uint8_t> px;
};

}  // namespace vg
