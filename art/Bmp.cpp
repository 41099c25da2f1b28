#include "Bmp.h"

#include "ArtError.h"

#include <algorithm>
#include <string>

namespace vg::art {

namespace {

constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t paletteEntries = 256;
constexpr std::int32_t pixelsPerMetre = 2835;  // 72 dots per inch, what paint programs write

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
    return (static_cast<std::uint32_t>(width * bitsPerPixel) + 31) / 32 * 4;
}

void writeHeaders(ByteWriter& w, const Image& image, int bitsPerPixel, std::uint32_t colours) {
    const std::uint32_t imageSize = rowBytes(image.width(), bitsPerPixel) * image.height();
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

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

    std::uint32_t u8(std::size_t at) const {
        if (at >= bytes.size()) {
            throw ArtError("BMP data ends at byte " + std::to_string(bytes.size()) +
                           ", before byte " + std::to_string(at));
        }
        return bytes[at];
    }
    std::uint32_t u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }

private:
    std::span<const std::uint8_t> bytes;
};

}  // namespace

std::vector<std::uint8_t> encodeBmp8(const Image& image) {
    const std::vector<Rgb> colours = coloursOf(image);
    if (colours.size() > paletteEntries) {
        throw ArtError("an 8-bit BMP holds at most 256 colours, the image has " +
                       std::to_string(colours.size()));
    }
    std::vector<std::uint8_t> out;
    ByteWriter w(out);
    writeHeaders(w, image, 8, paletteEntries);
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
    const ByteReader r(bytes);
    if (r.u8(0) != 'B' || r.u8(1) != 'M') {
        throw ArtError("not a BMP file: it does not start with \"BM\"");
    }
    if (r.u32(2) != bytes.size()) {
        throw ArtError("BMP file size field says " + std::to_string(r.u32(2)) +
                       " bytes, the file has " + std::to_string(bytes.size()));
    }
    BmpFile file;
    file.infoHeaderSize = r.u32(14);
    if (file.infoHeaderSize != infoHeaderSize) {
        throw ArtError("BMP info header is " + std::to_string(file.infoHeaderSize) +
                       " bytes, expected the 40-byte BITMAPINFOHEADER");
    }
    file.width = static_cast<std::int32_t>(r.u32(18));
    file.height = static_cast<std::int32_t>(r.u32(22));
    file.bitsPerPixel = static_cast<int>(r.u16(28));
    if (r.u16(26) != 1) {
        throw ArtError("BMP has " + std::to_string(r.u16(26)) + " planes, expected 1");
    }
    if (file.bitsPerPixel != 8 && file.bitsPerPixel != 24) {
        throw ArtError("BMP has " + std::to_string(file.bitsPerPixel) +
                       " bits per pixel, expected 8 or 24");
    }
    if (r.u32(30) != 0) {
        throw ArtError("BMP is compressed (method " + std::to_string(r.u32(30)) + ")");
    }
    if (file.width <= 0 || file.height == 0 || file.width > 4096 || file.height > 4096 ||
        file.height < -4096) {
        throw ArtError("BMP size " + std::to_string(file.width) + " x " +
                       std::to_string(file.height) + " is out of range");
    }
    if (file.bitsPerPixel == 8) {
        const std::uint32_t declared = r.u32(46);
        const std::uint32_t entries = declared == 0 ? paletteEntries : declared;
        if (entries > paletteEntries) {
            throw ArtError("BMP palette has " + std::to_string(entries) + " entries, at most 256");
        }
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::size_t at = fileHeaderSize + infoHeaderSize + i * 4;
            file.palette.push_back({static_cast<std::uint8_t>(r.u8(at + 2)),
                                    static_cast<std::uint8_t>(r.u8(at + 1)),
                                    static_cast<std::uint8_t>(r.u8(at))});
        }
    }
    const int height = file.height > 0 ? file.height : -file.height;
    const std::uint32_t rowSize = rowBytes(file.width, file.bitsPerPixel);
    const std::size_t dataOffset = r.u32(10);
    if (dataOffset + static_cast<std::size_t>(rowSize) * height > bytes.size()) {
        throw ArtError("BMP pixel data is cut short: " + std::to_string(bytes.size()) +
                       " bytes in the file");
    }
    file.image = Image(file.width, height);
    for (int row = 0; row < height; ++row) {
        const int y = file.height > 0 ? height - 1 - row : row;
        const std::size_t rowStart = dataOffset + static_cast<std::size_t>(row) * rowSize;
        for (int x = 0; x < file.width; ++x) {
            if (file.bitsPerPixel == 8) {
                const std::uint32_t index = r.u8(rowStart + static_cast<std::size_t>(x));
                if (index >= file.palette.size()) {
                    throw ArtError("BMP pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                   ") uses palette entry " + std::to_string(index) + " of " +
                                   std::to_string(file.palette.size()));
                }
                file.image.at(x, y) = file.palette[index];
            } else {
                const std::size_t at = rowStart + static_cast<std::size_t>(x) * 3;
                file.image.at(x, y) = {static_cast<std::uint8_t>(r.u8(at + 2)),
                                       static_cast<std::uint8_t>(r.u8(at + 1)),
                                       static_cast<std::uint8_t>(r.u8(at))};
            }
        }
    }
    return file;
}

}  // namespace vg::art
