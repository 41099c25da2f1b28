/*
 * Turns the bytes of a BMP file into an RGBA image with its rows from the top. decodeBmp runs the
 * header checks, reads the palette of an 8-bit file, checks the length of the pixel data and then
 * converts pixel by pixel. ByteReader writes into the same error string that decodeBmp reports, so
 * a read past the end surfaces at the next check. The result is built in a local and moved out
 * last, so a refused file leaves the caller's DecodedBmp as it was.
 */
#include "BmpDecode.h"

#include <optional>

namespace vg {

namespace {

constexpr std::uint32_t fileHeaderSize = 14;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t paletteEntries = 256;
constexpr std::int32_t largestSide = 4096;  // far beyond any tile; keeps the sizes' products small

// Rows are padded to a multiple of four bytes.
std::uint32_t rowBytes(std::int32_t width, std::int32_t bitsPerPixel) {
    // Rounds the row's bits up to whole 32-bit words: 3 pixels of 24 bits make 72 bits, (72 + 31)
    // / 32 gives 3 words, so the row takes 12 bytes, 9 of pixels and 3 of padding.
    return (static_cast<std::uint32_t>(width * bitsPerPixel) + 31) / 32 * 4;
}

// Little-endian fields; a read past the end records the error and gives 0, and the decoder
// stops at its next check.
class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, std::string& error)
        : bytes(bytes), error(error) {}

    std::uint32_t u8(std::size_t at) {
        if (at >= bytes.size()) {
            // Later failing reads keep the first message, which names the earliest missing byte
            // asked for.
            if (error.empty()) {
                error = "BMP data ends at byte " + std::to_string(bytes.size()) + ", before byte " +
                        std::to_string(at);
            }
            return 0;
        }
        return bytes[at];
    }
    std::uint32_t u16(std::size_t at) { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) { return u16(at) | u16(at + 2) << 16; }
    bool failed() const { return !error.empty(); }

private:
    std::span<const std::uint8_t> bytes;
    std::string& error;
};

// The header checks, in order; the first that fails is the one reported.
std::optional<std::string> headerProblem(ByteReader& r, std::size_t fileSize, DecodedBmp& file) {
    if (r.u8(0) != 'B' || r.u8(1) != 'M') {
        return "not a BMP file: it does not start with \"BM\"";
    }
    // The match is exact, so a file with extra bytes after its end is refused as well as a
    // shortened one.
    if (r.u32(2) != fileSize) {
        return "BMP file size field says " + std::to_string(r.u32(2)) + " bytes, the file has " +
               std::to_string(fileSize);
    }
    file.infoHeaderSize = r.u32(14);
    if (file.infoHeaderSize != infoHeaderSize) {
        return "BMP info header is " + std::to_string(file.infoHeaderSize) +
               " bytes, expected the 40-byte BITMAPINFOHEADER";
    }
    file.width = static_cast<std::int32_t>(r.u32(18));
    file.height = static_cast<std::int32_t>(r.u32(22));
    file.bitsPerPixel = static_cast<std::int32_t>(r.u16(28));
    if (r.u16(26) != 1) {
        return "BMP has " + std::to_string(r.u16(26)) + " planes, expected 1";
    }
    if (file.bitsPerPixel != 8 && file.bitsPerPixel != 24) {
        return "BMP has " + std::to_string(file.bitsPerPixel) + " bits per pixel, expected 8 or 24";
    }
    if (r.u32(30) != 0) {
        return "BMP is compressed (method " + std::to_string(r.u32(30)) + ")";
    }
    // Bounding the height on both sides lets decodeBmp negate it without overflow, and keeps the
    // bit count in rowBytes to at most 4096 * 24.
    if (file.width <= 0 || file.height == 0 || file.width > largestSide ||
        file.height > largestSide || file.height < -largestSide) {
        return "BMP size " + std::to_string(file.width) + " x " + std::to_string(file.height) +
               " is out of range";
    }
    return std::nullopt;
}

}  // namespace

bool decodeBmp(std::span<const std::uint8_t> bytes, DecodedBmp& out, std::string& error) {
    // ByteReader takes any text in the error as a failed read, so a message left from an earlier
    // call would refuse a good file.
    error.clear();
    ByteReader r(bytes, error);
    DecodedBmp file;
    if (std::optional<std::string> problem = headerProblem(r, bytes.size(), file)) {
        // A missing field reads as 0 and can trip an unrelated check: an empty file would be
        // called "not a BMP file". The reader's own message about where the data ends is kept
        // instead.
        if (!r.failed()) {
            error = *problem;
        }
        return false;
    }
    // Missing fields can also pass: a file of 30 bytes reads compression method 0, which is
    // accepted, and is stopped here.
    if (r.failed()) {
        return false;
    }
    if (file.bitsPerPixel == 8) {
        const std::uint32_t declared = r.u32(46);
        // A declared count of 0 means the full 256 entries.
        const std::uint32_t entries = declared == 0 ? paletteEntries : declared;
        if (entries > paletteEntries) {
            error = "BMP palette has " + std::to_string(entries) + " entries, at most 256";
            return false;
        }
        for (std::uint32_t i = 0; i < entries; ++i) {
            const std::size_t at = fileHeaderSize + infoHeaderSize + i * 4;
            // Entries are stored blue, green, red and a fourth byte that is ignored; alpha is set
            // to opaque.
            file.palette.push_back({static_cast<std::uint8_t>(r.u8(at + 2)),
                                    static_cast<std::uint8_t>(r.u8(at + 1)),
                                    static_cast<std::uint8_t>(r.u8(at)), 255});
        }
        if (r.failed()) {
            return false;
        }
    }
    const std::int32_t height = file.height > 0 ? file.height : -file.height;
    const std::uint32_t rowSize = rowBytes(file.width, file.bitsPerPixel);
    const std::size_t dataOffset = r.u32(10);
    if (dataOffset + static_cast<std::size_t>(rowSize) * static_cast<std::size_t>(height) >
        bytes.size()) {
        error =
            "BMP pixel data is cut short: " + std::to_string(bytes.size()) + " bytes in the file";
        return false;
    }
    file.image = RgbaImage(file.width, height);
    for (std::int32_t row = 0; row < height; ++row) {
        // Bottom-up storage puts the last picture row first: with height 60, stored row 0 becomes
        // y 59 and row 59 becomes y 0.
        const std::int32_t y = file.height > 0 ? height - 1 - row : row;
        const std::size_t rowStart = dataOffset + static_cast<std::size_t>(row) * rowSize;
        for (std::int32_t x = 0; x < file.width; ++x) {
            if (file.bitsPerPixel == 8) {
                const std::uint32_t index = bytes[rowStart + static_cast<std::size_t>(x)];
                // A file may declare fewer than 256 entries; with 16, indices 0 to 15 are valid
                // and 16 is refused.
                if (index >= file.palette.size()) {
                    error = "BMP pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                            ") uses palette entry " + std::to_string(index) + " of " +
                            std::to_string(file.palette.size());
                    return false;
                }
                file.image.setPixel(x, y, file.palette[index]);
            } else {
                const std::size_t at = rowStart + static_cast<std::size_t>(x) * 3;
                file.image.setPixel(x, y, {bytes[at + 2], bytes[at + 1], bytes[at], 255});
            }
        }
    }
    out = std::move(file);
    return true;
}

}  // namespace vg
