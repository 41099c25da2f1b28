// Reading the tile bitmaps: uncompressed 8- and 24-bit Windows BMP files with the 40-byte
// BITMAPINFOHEADER, as the game carries them.
#pragma once

#include "RgbaImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vg {

// What a BMP file declares about itself, with its pixels decoded (every pixel opaque).
struct DecodedBmp {
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored: positive for bottom-up rows, negative for top-down
    std::uint32_t infoHeaderSize = 0;
    std::int32_t bitsPerPixel = 0;
    std::vector<Rgba> palette;  // empty for 24 bits per pixel
    RgbaImage image;            // rows from the top, whatever the storage order
};

// Decodes `bytes` into `out` and returns true; or returns false with `error` naming the first
// thing that is wrong: a bad signature or size field, an unsupported header, depth or
// compression, a palette index past the palette, pixel data cut short.
bool decodeBmp(std::span<const std::uint8_t> bytes, DecodedBmp& out, std::string& error);

}  // namespace vg
