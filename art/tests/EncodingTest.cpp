/*
 * Tests the BMP and PNG encoders by taking their output apart again. BMP files are checked at
 * fixed byte offsets, decoded back, and then damaged one field at a time to see that the decoder
 * names the fault. The PNG side has its own small inflater, so that a mistake in the compressor's
 * tables is not repeated in the check. Most tests share sampleImage, and the sizes and offsets
 * they expect follow from its 5 x 3 pixels.
 */
#include "ArtError.h"
#include "Bmp.h"
#include "Png.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace vg::art {
namespace {

using ::testing::HasSubstr;

// An odd width makes every row need padding in both BMP depths.
Image sampleImage() {
    // Red depends only on x and green only on y, so all 15 pixels differ and a swapped row, column
    // or channel shows up. The largest values, 200 and 180, fit a byte.
    Image image(5, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            image.at(x, y) = {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 90),
                              static_cast<std::uint8_t>(x == y ? 255 : 7)};
        }
    }
    return image;
}

// The top byte is widened to unsigned before the shift, because as an int it could be shifted into
// the sign bit.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

TEST(Bmp, EightBitFileIsBottomUpWithAFullPaletteAndDecodesToTheSamePixels) {
    const Image image = sampleImage();
    const std::vector<std::uint8_t> bytes = encodeBmp8(image);
    // The two headers take 14 and 40 bytes, and the palette has 256 entries of 4 bytes even though
    // the picture uses only 15 colours.
    EXPECT_EQ(bytes.size(), 14u + 40 + 256 * 4 + 8 * 3);  // rows of 5 bytes padded to 8
    EXPECT_EQ(le32(bytes, 10), 14u + 40 + 1024);          // pixels right after the palette
    // The bottom row is stored first: pixel (0, 2) is black-ish (0, 180, 7).
    const std::size_t firstIndex = bytes[14 + 40 + 1024];
    // A palette entry is stored blue, green, red, so the comparison reads it backwards to get red
    // first.
    const std::size_t entry = 14 + 40 + firstIndex * 4;
    EXPECT_EQ((std::array<int, 3>{bytes[entry + 2], bytes[entry + 1], bytes[entry]}),
              (std::array<int, 3>{0, 180, 7}));

    const BmpFile file = decodeBmp(bytes);
    EXPECT_EQ(file.width, 5);
    EXPECT_EQ(file.height, 3);
    EXPECT_EQ(file.infoHeaderSize, 40u);
    EXPECT_EQ(file.bitsPerPixel, 8);
    EXPECT_EQ(file.palette.size(), 256u);
    EXPECT_EQ(file.image, image);
}

TEST(Bmp, TwentyFourBitFileHasNoPaletteAndDecodesToTheSamePixels) {
    const Image image = sampleImage();
    const std::vector<std::uint8_t> bytes = encodeBmp24(image);
    EXPECT_EQ(bytes.size(), 14u + 40 + 16 * 3);  // rows of 15 bytes padded to 16
    const std::size_t first = 14 + 40;           // bottom-left pixel, blue first
    EXPECT_EQ((std::array<int, 3>{bytes[first], bytes[first + 1], bytes[first + 2]}),
              (std::array<int, 3>{7, 180, 0}));

    const BmpFile file = decodeBmp(bytes);
    EXPECT_EQ(file.height, 3);
    EXPECT_EQ(file.bitsPerPixel, 24);
    EXPECT_TRUE(file.palette.empty());
    EXPECT_EQ(file.image, image);
}

TEST(Bmp, TopDownFileIsReportedByItsNegativeHeight) {
    const Image image = sampleImage();
    std::vector<std::uint8_t> bytes = encodeBmp24(image);
    // A copy is needed as the source, since reversing rows in place would read rows already
    // overwritten.
    const std::vector<std::uint8_t> bottomUp = bytes;
    const std::size_t rows = 14 + 40;
    for (std::size_t y = 0; y < 3; ++y) {  // same pixels, rows in the other order
        // Every stored row is 16 bytes with its padding, so row y takes the bytes of row 2 - y.
        std::copy_n(bottomUp.begin() + rows + (2 - y) * 16, 16, bytes.begin() + rows + y * 16);
    }
    const std::array<std::uint8_t, 4> minusThree{0xFD, 0xFF, 0xFF, 0xFF};
    // The height field lies 8 bytes into the info header, at 14 + 8 = 22; the bytes are -3 in
    // two's complement, low byte first.
    std::copy(minusThree.begin(), minusThree.end(), bytes.begin() + 22);

    const BmpFile file = decodeBmp(bytes);
    EXPECT_EQ(file.height, -3);
    // The sign tells only the storage order; the decoded picture is upright either way.
    EXPECT_EQ(file.image, image);
}

TEST(Bmp, EightBitsCannotHoldMoreThan256Colours) {
    Image image(257, 1);
    for (int x = 0; x < 257; ++x) {
        // Column 256 becomes (0, 1, 0) and so differs from column 0, which makes 257 colours.
        image.at(x, 0) = {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(x / 256),
                          0};
    }
    EXPECT_THROW(encodeBmp8(image), ArtError);
    // Repeating a colour brings the count down to 256, the most that must still be accepted.
    image.at(256, 0) = image.at(0, 0);
    EXPECT_NO_THROW(encodeBmp8(image));
}

// One way to damage a good 8-bit file, with the text the decoder's error has to contain.
struct Corruption {
    const char* label;
    std::size_t at;  // first byte to overwrite; past the end means "cut the file here"
    // Written over the file from `at` on, in file order: {1, 2} at offset 46 makes the palette
    // count 0x0201 = 513.
    std::vector<std::uint8_t> replacement;
    const char* message;
};

class BmpRejects : public ::testing::TestWithParam<Corruption> {};

TEST_P(BmpRejects, NamingWhatIsWrong) {
    // Each case starts from a fresh valid file of 1102 bytes, so the one change is the only fault
    // in it.
    std::vector<std::uint8_t> bytes = encodeBmp8(sampleImage());
    const Corruption& c = GetParam();
    if (c.at < bytes.size()) {
        std::copy(c.replacement.begin(), c.replacement.end(), bytes.begin() + c.at);
    } else {
        // Four bytes off the end leave the last row incomplete. The new size, 1098, is 0x044A, so
        // two bytes of the size field are enough to correct it.
        bytes.erase(bytes.end() - 4, bytes.end());
        bytes[2] = static_cast<std::uint8_t>(bytes.size() & 0xFF);  // keep the size field true
        bytes[3] = static_cast<std::uint8_t>(bytes.size() >> 8);
    }
    try {
        decodeBmp(bytes);
        FAIL() << "decoded a broken file";
    } catch (const ArtError& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.message));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, BmpRejects, ::testing::Values(
    Corruption{"signature", 0, {'X'}, "does not start with \"BM\""},
    Corruption{"sizeField", 2, {0}, "file size field says"},
    Corruption{"coreHeader", 14, {12}, "expected the 40-byte BITMAPINFOHEADER"},
    Corruption{"depth", 28, {16}, "16 bits per pixel"},
    Corruption{"compressed", 30, {1}, "compressed (method 1)"},
    Corruption{"oversizePalette", 46, {1, 2}, "palette has 513 entries, at most 256"},
    Corruption{"paletteIndex", 46, {4, 0}, "uses palette entry"},
    Corruption{"cutShort", SIZE_MAX, {}, "pixel data is cut short"}),
    [](const ::testing::TestParamInfo<Corruption>& info) { return info.param.label; });
// clang-format on

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    // Only a view of the text, which must outlive it; the string literals passed here do.
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(Checksums, MatchTheirPublishedCheckValues) {
    EXPECT_EQ(crc32(bytesOf("123456789")), 0xCBF43926u);
    EXPECT_EQ(adler32(bytesOf("Wikipedia")), 0x11E60398u);
}

// A decoder for exactly what zlibCompress may produce: stored and fixed-Huffman blocks. It is
// written from RFC 1951 independently of the encoder's tables.
class Inflater {
public:
    // Keeps a view of the data, so the stream must stay alive until run() has returned.
    explicit Inflater(std::span<const std::uint8_t> in) : in(in) {}

    // Reads blocks until one carries the final flag. The position and output carry over between
    // blocks, so a match may reach back into an earlier block, and an object is good for one run.
    std::vector<std::uint8_t> run() {
        bool last = false;
        while (!last) {
            last = bits(1) == 1;
            const std::uint32_t type = bits(2);
            if (type == 0) {
                stored();
            } else if (type == 1) {
                fixed();
            } else {
                throw ArtError("unexpected block type " + std::to_string(type));
            }
        }
        return out;
    }

private:
    // position counts bits, not bytes: bit 10 is bit 2 of byte 1. Running out of data throws, so a
    // stream without an end code cannot loop forever.
    std::uint32_t bit() {
        if (position / 8 >= in.size()) {
            throw ArtError("deflate data ends early");
        }
        const std::uint32_t b = in[position / 8] >> (position % 8) & 1;
        ++position;
        return b;
    }
    std::uint32_t bits(int count) {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i) {
            // The first bit read is the lowest of the value, the opposite of the Huffman codes
            // below, which are built by shifting left.
            v |= bit() << i;
        }
        return v;
    }
    // Fixed literal/length code: read 7 bits most significant first, extend as the ranges need.
    std::uint32_t literalOrLength() {
        // Codes of 7, 8 and 9 bits occupy separate ranges, so the bits read so far show whether
        // more are needed. Literal 200 has the code 0x1C8: its first 7 bits are 0x72, above 0x17,
        // and its first 8 are 0xE4, above 0xC7, so a ninth is read and 0x1C8 - 0x190 + 144 gives
        // 200.
        std::uint32_t code = 0;
        for (int i = 0; i < 7; ++i) {
            code = code << 1 | bit();
        }
        if (code <= 0x17) {
            return code + 256;
        }
        code = code << 1 | bit();
        if (code >= 0x30 && code <= 0xBF) {
            return code - 0x30;
        }
        if (code >= 0xC0 && code <= 0xC7) {
            return code - 0xC0 + 280;
        }
        code = code << 1 | bit();
        return code - 0x190 + 144;
    }
    void stored() {
        // Moves up to the next byte boundary, where a stored block's length begins; a position
        // already on one stays put.
        position = (position + 7) / 8 * 8;
        const std::uint32_t length = bits(16);
        // The complement of the length, read to move past it.
        bits(16);
        for (std::uint32_t i = 0; i < length; ++i) {
            out.push_back(static_cast<std::uint8_t>(bits(8)));
        }
    }
    void fixed() {
        static constexpr std::array<int, 29> lengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr std::array<int, 29> lengthExtra{
            0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        for (;;) {
            const std::uint32_t symbol = literalOrLength();
            if (symbol < 256) {
                out.push_back(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) {
                return;
            }
            const std::size_t l = symbol - 257;
            // Symbols 286 and 287 have codes but no length; at() throws for them, as their index
            // is past the table.
            const std::size_t length = lengthBase.at(l) + bits(lengthExtra.at(l));
            std::uint32_t d = 0;
            // Distance codes are five bits, most significant first, unlike the extra bits that
            // follow them.
            for (int i = 0; i < 5; ++i) {
                d = d << 1 | bit();
            }
            // Distance code d covers 2^(d/2-1) distances from its base.
            std::size_t distance = 1;
            if (d < 4) {
                distance = d + 1;
            } else {
                // Code 14 has 6 extra bits and the base (2 << 6) + 1 = 129; with extra bits of 52
                // the distance is 181.
                const int extra = static_cast<int>(d / 2 - 1);
                distance = ((2 + (d & 1)) << extra) + 1 + bits(extra);
            }
            // Without this check the index below would wrap round and read outside the output.
            if (distance > out.size()) {
                throw ArtError("match reaches before the start");
            }
            for (std::size_t i = 0; i < length; ++i) {
                // The size grows with every byte, so the source moves along too. A length above
                // the distance therefore repeats bytes just written, which is how runs are coded.
                out.push_back(out[out.size() - distance]);
            }
        }
    }

    std::span<const std::uint8_t> in;
    std::size_t position = 0;
    std::vector<std::uint8_t> out;
};

// Strips the 2-byte header and the 4-byte checksum, inflates what is between and compares the
// checksum with the result.
std::vector<std::uint8_t> zlibDecompress(std::span<const std::uint8_t> stream) {
    // The size test comes first so that neither the header reads nor the subtraction of 6 go out
    // of range. The low half of the first byte names the method, 8 for deflate.
    if (stream.size() < 6 || (stream[0] * 256 + stream[1]) % 31 != 0 || (stream[0] & 0x0F) != 8) {
        throw ArtError("bad zlib header");
    }
    std::vector<std::uint8_t> data = Inflater(stream.subspan(2, stream.size() - 6)).run();
    const std::size_t t = stream.size() - 4;
    const std::uint32_t check = static_cast<std::uint32_t>(stream[t]) << 24 | stream[t + 1] << 16 |
                                stream[t + 2] << 8 | stream[t + 3];
    // This uses the same adler32 as the encoder, so the Checksums test is what ties that function
    // to a known value.
    if (check != adler32(data)) {
        throw ArtError("Adler-32 mismatch");
    }
    return data;
}

TEST(Zlib, RoundTripsRunsRepeatsAndNoise) {
    // Long runs, a repeat far back in the window, every byte value and a noisy stretch, so that
    // literals of all code lengths and matches of many lengths and distances are written.
    std::vector<std::uint8_t> data(40000, 'a');
    for (std::size_t i = 0; i < 256; ++i) {
        // All byte values appear in order here and again 30000 bytes later, which is still inside
        // the 32768-byte window.
        data[1000 + i] = static_cast<std::uint8_t>(i);
        data[31000 + i] = static_cast<std::uint8_t>(i);
    }
    std::uint32_t noise = 12345;
    for (std::size_t i = 5000; i < 9000; ++i) {
        // The unsigned arithmetic wraps, so the noise is the same on every run. The top byte is
        // used because the low bits of such a generator repeat quickly.
        noise = noise * 1103515245u + 12345u;
        data[i] = static_cast<std::uint8_t>(noise >> 24);
    }
    // Empty and one-byte inputs are too short for a match and must pass through the code that
    // cannot hash three bytes.
    for (const std::vector<std::uint8_t>& input :
         {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{42}, data}) {
        const std::vector<std::uint8_t> packed = zlibCompress(input);
        EXPECT_EQ(zlibDecompress(packed), input);
    }
    // The 4000 noisy bytes cost at most about 9 bits each, some 4500 bytes, so staying under 10000
    // requires that the runs were really found.
    EXPECT_LT(zlibCompress(data).size(), data.size() / 4);
}

std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

TEST(Png, ChunksCarryValidChecksumsAndTheRowsDecodeToThePixels) {
    const Image image = sampleImage();
    const std::vector<std::uint8_t> png = encodePng(image);
    const std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

    std::vector<std::string> types;
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> compressed;
    // The step is at the end of the body, because a chunk's size is known only once its length is
    // read: 12 bytes of framing plus the data.
    for (std::size_t at = 8; at < png.size();) {
        const std::uint32_t length = be32(png, at);
        // Starts after the length field and takes 4 type bytes more than the length says, the same
        // bytes the CRC covers.
        const std::span<const std::uint8_t> typeAndData(png.data() + at + 4, length + 4);
        EXPECT_EQ(be32(png, at + 8 + length), crc32(typeAndData));
        const std::string type(typeAndData.begin(), typeAndData.begin() + 4);
        types.push_back(type);
        // IHDR data goes to header and everything else to compressed; IEND is empty and adds
        // nothing, which leaves the zlib stream alone there.
        const auto data = typeAndData.subspan(4);
        (type == "IHDR" ? header : compressed)
            .insert(type == "IHDR" ? header.end() : compressed.end(), data.begin(), data.end());
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(be32(header, 0), 5u);
    EXPECT_EQ(be32(header, 4), 3u);
    EXPECT_EQ(header[8], 8);  // bits per channel
    EXPECT_EQ(header[9], 2);  // truecolour

    const std::vector<std::uint8_t> rows = zlibDecompress(compressed);
    // Three rows of one filter byte and 15 colour bytes, 48 in all; the lookups below depend on
    // this size.
    ASSERT_EQ(rows.size(), 3u * (1 + 5 * 3));
    for (int y = 0; y < 3; ++y) {
        const std::size_t start = static_cast<std::size_t>(y) * 16;
        EXPECT_EQ(rows[start], 0) << "filter type of row " << y;
        for (int x = 0; x < 5; ++x) {
            // Skips the filter byte and 3 bytes per pixel: pixel (2, 1) starts at 16 + 1 + 6 = 23.
            const std::size_t p = start + 1 + static_cast<std::size_t>(x) * 3;
            EXPECT_EQ((Rgb{rows[p], rows[p + 1], rows[p + 2]}), image.at(x, y));
        }
    }
}

}  // namespace
}  // namespace vg::art
