// Windows BMP files as the resource compiler takes them: the 14-byte file header, the 40-byte
// BITMAPINFOHEADER, no compression, rows stored bottom-up (a positive height; this Wine draws
// top-down resource bitmaps as solid black).
#pragma once

#include "Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vg::art {

// 8 bits per pixel through a 256-entry palette of the image's own colours in ascending order,
// unused entries black. Throws ArtError when the image has more than 256 colours.
std::vector<std::uint8_t> encodeBmp8(const Image& image);

// 24 bits per pixel, no palette.
std::vector<std::uint8_t> encodeBmp24(const Image& image);

// What a BMP file declares about itself, with its pixels decoded.
struct BmpFile {
    std::int32_t width = 0;
    std::int32_t height = 0;  // as stored: positive for bottom-up rows, negative for top-down
    std::uint32_t infoHeaderSize = 0;
    int bitsPerPixel = 0;
    std::vector<Rgb> palette;  // empty for 24 bits per pixel
    Image image;               // rows from the top, whatever the storage order
};

// Reads an uncompressed 8- or 24-bit BMP. Throws ArtError naming the first thing that is wrong:
// a bad signature or size field, an unsupported header, depth or compression, a palette index
// past the palette, pixel data cut short.
BmpFile decodeBmp(std::span<const std::uint8_t> bytes);

}  // namespace vg::art
