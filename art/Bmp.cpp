/*
 * Writes images as uncompressed BMP bytes, either through a palette or with 24 bits per pixel, and
 * wraps the shared decoder for reading them back. Both encoders start with the same header
 * function and then write the rows from the bottom up, padding each one. The headers state sizes
 * before any pixel is written, so the row length used there and in the pixel loops has to come
 * from the same calculation.
 */
#include "Bmp.h"

#include "ArtError.h"
#include "BmpDecode.h"

#include <algorithm>
#include <string>

namespace vg::art {

namespace {

constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t paletteEntries = 256;
constexpr std::int32_t pixelsPerMetre = 2835;  // 72 dots per inch, what paint programs write

// Appends numbers low byte first, whatever the byte order of the machine: 0x01020304 becomes 04 03
// 02 01. It writes into the caller's vector, which must outlive it.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out(out) {}

    void u8(std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }

private:
    std::vector<std::uint8_t>& out;
};

// Rows are padded to a multiple of four bytes.
std::uint32_t rowBytes(int width, int bitsPerPixel) {
    // Counts whole 32-bit words, rounded up: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is
    // 4 words, so 16 bytes, of which 15 hold pixels and one is padding.
    return (static_cast<std::uint32_t>(width * bitsPerPixel) + 31) / 32 * 4;
}

void writeHeaders(ByteWriter& w, const Image& image, int bitsPerPixel, std::uint32_t colours) {
    const std::uint32_t imageSize = rowBytes(image.width(), bitsPerPixel) * image.height();
    // The pixels start after exactly `colours` palette entries of four bytes: at 14 + 40 + 1024 =
    // 1078 with 256 entries, at 54 with none. The caller must write just as many.
    const std::uint32_t dataOffset = fileHeaderSize + infoHeaderSize + colours * 4;
    w.u8('B');
    w.u8('M');
    w.u32(dataOffset + imageSize);
    w.u32(0);  // two reserved 16-bit fields
    w.u32(dataOffset);

    w.u32(infoHeaderSize);
    w.u32(static_cast<std::uint32_t>(image.width()));
    w.u32(static_cast<std::uint32_t>(image.height()));  // positive: bottom-up
    w.u16(1);                                           // planes
    w.u16(static_cast<std::uint32_t>(bitsPerPixel));
    w.u32(0);  // BI_RGB, no compression
    w.u32(imageSize);
    w.u32(pixelsPerMetre);
    w.u32(pixelsPerMetre);
    w.u32(colours);
    w.u32(0);  // every colour is important
}

void pad(ByteWriter& w, std::uint32_t written, std::uint32_t rowSize) {
    for (; written < rowSize; ++written) {
        w.u8(0);
    }
}

}  // namespace

std::vector<std::uint8_t> encodeBmp8(const Image& image) {
    const std::vector<Rgb> colours = coloursOf(image);
    // With at most 256 colours every palette index fits the one byte written for a pixel.
    if (colours.size() > paletteEntries) {
        throw ArtError("an 8-bit BMP holds at most 256 colours, the image has " +
                       std::to_string(colours.size()));
    }
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    writeHeaders(w, image, 8, paletteEntries);
    // All 256 entries are written even for fewer colours, because the headers have promised that
    // many.
    for (std::uint32_t i = 0; i < paletteEntries; ++i) {
        const Rgb c = i < colours.size() ? colours[i] : Rgb{};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    const std::uint32_t rowSize = rowBytes(image.width(), 8);
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            // The search is exact, not approximate: coloursOf returns a sorted list that contains
            // every pixel's colour, so the position found is its palette index.
            const auto found = std::lower_bound(colours.begin(), colours.end(), image.at(x, y));
            w.u8(static_cast<std::uint32_t>(found - colours.begin()));
        }
        pad(w, static_cast<std::uint32_t>(image.width()), rowSize);
    }
    return out;
}

std::vector<std::uint8_t> encodeBmp24(const Image& image) {
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    writeHeaders(w, image, 24, 0);
    const std::uint32_t rowSize = rowBytes(image.width(), 24);
    for (int y = image.height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.at(x, y);
            w.u8(c.b);
            w.u8(c.g);
            w.u8(c.r);
        }
        pad(w, static_cast<std::uint32_t>(image.width()) * 3, rowSize);
    }
    return out;
}

BmpFile decodeBmp(std::span<const std::uint8_t> bytes) {
    DecodedBmp decoded;
    std::string error;
    // The decoder reports failure by its result and a message; callers here expect an ArtError, so
    // the message is passed on as one.
    if (!vg::decodeBmp(bytes, decoded, error)) {
        throw ArtError(error);
    }
    BmpFile file;
    file.width = decoded.width;
    file.height = decoded.height;
    file.infoHeaderSize = decoded.infoHeaderSize;
    file.bitsPerPixel = decoded.bitsPerPixel;
    for (const Rgba& c : decoded.palette) {
        file.palette.push_back({c.r, c.g, c.b});
    }
    file.image = fromRgba(decoded.image);
    return file;
}

}  // namespace vg::art
