/*
 * Turns an Image into the bytes of a PNG and supplies the two checksums the format needs.
 * encodePng lays the pixels out as unfiltered rows, zlibCompress passes them through deflateFixed
 * and adds the zlib header and trailer, and chunk frames the pieces with a length and a CRC. The
 * writers append to a vector owned by the caller, so the order of calls is the order of bytes in
 * the file. BitWriter holds the bits of a byte not yet full, and has to be flushed before anything
 * else is appended to its vector.
 */
#include "Png.h"

#include <array>
#include <string_view>

namespace vg::art {

namespace {

// The farthest distance the last distance code reaches: 24577 + 2^13 - 1 = 32768.
constexpr std::size_t windowSize = 32768;
constexpr std::size_t minMatch = 3;
constexpr std::size_t maxMatch = 258;
constexpr int maxChain = 128;  // candidates tried per position; enough for repeated rows
constexpr int hashBits = 15;

// One symbol stands for the values from base to base + 2^extraBits - 1, and the extra bits say
// which: {11, 1} covers 11 and 12.
struct CodeRange {
    std::uint16_t base;
    std::uint8_t extraBits;
};

// Length symbols 257..285 and distance symbols 0..29 (RFC 1951, 3.2.5).
constexpr std::array<CodeRange, 29> lengthCodes{{
    {3, 0},  {4, 0},  {5, 0},  {6, 0},   {7, 0},   {8, 0},   {9, 0},   {10, 0},  {11, 1},  {13, 1},
    {15, 1}, {17, 1}, {19, 2}, {23, 2},  {27, 2},  {31, 2},  {35, 3},  {43, 3},  {51, 3},  {59, 3},
    {67, 4}, {83, 4}, {99, 4}, {115, 4}, {131, 5}, {163, 5}, {195, 5}, {227, 5}, {258, 0},
}};
constexpr std::array<CodeRange, 30> distanceCodes{{
    {1, 0},     {2, 0},     {3, 0},     {4, 0},      {5, 1},      {7, 1},
    {9, 2},     {13, 2},    {17, 3},    {25, 3},     {33, 4},     {49, 4},
    {65, 5},    {97, 5},    {129, 6},   {193, 6},    {257, 7},    {385, 7},
    {513, 8},   {769, 8},   {1025, 9},  {1537, 9},   {2049, 10},  {3073, 10},
    {4097, 11}, {6145, 11}, {8193, 12}, {12289, 12}, {16385, 13}, {24577, 13},
}};

// Deflate packs bit fields from the least significant bit up, but Huffman codes go in starting
// with their most significant bit.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out(out) {}

    // The value must have no bits set at or above count, since they would be ORed into the fields
    // that follow. Fewer than 8 bits stay pending between calls.
    void bits(std::uint32_t value, int count) {
        pending |= static_cast<std::uint64_t>(value) << pendingCount;
        pendingCount += count;
        while (pendingCount >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending & 0xFF));
            pending >>= 8;
            pendingCount -= 8;
        }
    }

    // Reverses the code so that bits(), which sends the lowest bit first, sends the code's top bit
    // first: 001 of length 3 goes in as 100.
    void huffman(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) {
            reversed |= ((code >> i) & 1) << (length - 1 - i);
        }
        bits(reversed, length);
    }

    // Pads the last byte with zero bits; without this up to seven bits of the stream would stay in
    // pending.
    void flush() {
        if (pendingCount > 0) {
            bits(0, 8 - pendingCount);
        }
    }

private:
    std::vector<std::uint8_t>& out;
    std::uint64_t pending = 0;
    int pendingCount = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void literalOrLength(BitWriter& w, std::uint32_t symbol) {
    // Each branch adds the symbol's offset in its range to the range's first code. Literal 200
    // becomes 0x190 + 56 = 0x1C8 in 9 bits, while end of block, 256, is seven zero bits.
    if (symbol <= 143) {
        w.huffman(0x30 + symbol, 8);
    } else if (symbol <= 255) {
        w.huffman(0x190 + symbol - 144, 9);
    } else if (symbol <= 279) {
        w.huffman(symbol - 256, 7);
    } else {
        w.huffman(0xC0 + symbol - 280, 8);
    }
}

// Scans down from the largest base, so length 258 finds its own entry and not {227, 5}. The value
// must be at least the first base, or the index would run below zero.
template <std::size_t N>
std::size_t codeFor(const std::array<CodeRange, N>& codes, std::size_t value) {
    std::size_t i = N - 1;
    while (codes[i].base > value) {
        --i;
    }
    return i;
}

// The decoder expects this order: length symbol, its extra bits, distance symbol, its extra bits.
// Length 12 is symbol 265 with extra 1; distance 181 is symbol 14 with extra 52 in 6 bits.
void match(BitWriter& w, std::size_t length, std::size_t distance) {
    const std::size_t l = codeFor(lengthCodes, length);
    literalOrLength(w, static_cast<std::uint32_t>(257 + l));
    w.bits(static_cast<std::uint32_t>(length - lengthCodes[l].base), lengthCodes[l].extraBits);
    const std::size_t d = codeFor(distanceCodes, distance);
    w.huffman(static_cast<std::uint32_t>(d), 5);
    w.bits(static_cast<std::uint32_t>(distance - distanceCodes[d].base),
           distanceCodes[d].extraBits);
}

// Reads three bytes, so at + 2 must be inside the input. Different triples can share a hash, which
// is why deflateFixed compares the bytes themselves.
std::uint32_t hashAt(std::span<const std::uint8_t> in, std::size_t at) {
    const std::uint32_t v = in[at] | in[at + 1] << 8 | in[at + 2] << 16;
    return (v * 2654435761u) >> (32 - hashBits);
}

void deflateFixed(std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
    BitWriter w(out);
    w.bits(1, 1);  // the final block
    w.bits(1, 2);  // compressed with the fixed codes
    constexpr std::size_t none = SIZE_MAX;
    // head holds the newest position for each hash and previous links a position to the next older
    // one with the same hash, so a chain runs from near to far.
    std::vector<std::size_t> head(std::size_t{1} << hashBits, none);
    std::vector<std::size_t> previous(in.size(), none);
    auto insert = [&](std::size_t at) {
        if (at + minMatch <= in.size()) {
            const std::uint32_t h = hashAt(in, at);
            previous[at] = head[h];
            head[h] = at;
        }
    };

    std::size_t at = 0;
    while (at < in.size()) {
        std::size_t bestLength = 0;
        std::size_t bestDistance = 0;
        if (at + minMatch <= in.size()) {
            const std::size_t limit = std::min(maxMatch, in.size() - at);
            std::size_t candidate = head[hashAt(in, at)];
            // Distances only grow along the chain, so the first candidate outside the window ends
            // the search.
            for (int tries = 0;
                 candidate != none && at - candidate <= windowSize && tries < maxChain;
                 ++tries, candidate = previous[candidate]) {
                std::size_t length = 0;
                // The candidate may run on into the bytes being matched. That is valid, as a
                // decoder copies byte by byte: a long run becomes one literal and matches at
                // distance 1.
                while (length < limit && in[candidate + length] == in[at + length]) {
                    ++length;
                }
                // Strictly longer, so among equal lengths the nearest wins; it never needs more
                // extra bits.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = at - candidate;
                    if (length == limit) {
                        break;
                    }
                }
            }
        }
        // A hash collision can leave a best length of 1 or 2, for which no length code exists.
        if (bestLength >= minMatch) {
            match(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so that later matches can start there.
            for (std::size_t i = 0; i < bestLength; ++i) {
                insert(at + i);
            }
            at += bestLength;
        } else {
            literalOrLength(w, in[at]);
            insert(at);
            ++at;
        }
    }
    // Needed for empty input as well, where the block is just 3 header bits and this 7-bit code.
    literalOrLength(w, 256);  // end of block
    w.flush();
}

void bigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

// The length field counts the data alone, but the CRC covers type and data, hence typeStart after
// the length.
void chunk(std::vector<std::uint8_t>& out, std::string_view type,
           std::span<const std::uint8_t> data) {
    bigEndian32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    bigEndian32(out, crc32(std::span(out).subspan(typeStart)));
}

}  // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
    // Each entry is the CRC step for one byte value, worked out bit by bit on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

// Reducing at every step keeps both sums below 65521, so each fits its 16-bit half. Bytes 1, 2
// give a = 4 and b = 6, so 0x00060004; empty input gives 1.
std::uint32_t adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t modulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t v : bytes) {
        a = (a + v) % modulus;
        b = (b + a) % modulus;
    }
    return b << 16 | a;
}

std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> bytes) {
    // 32 KiB window, no preset dictionary; the check bits make the header a multiple of 31.
    std::vector<std::uint8_t> out{0x78, 0x01};
    deflateFixed(bytes, out);
    // The checksum is taken over the uncompressed bytes and stored high byte first.
    bigEndian32(out, adler32(bytes));
    return out;
}

std::vector<std::uint8_t> encodePng(const Image& image) {
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    std::vector<std::uint8_t> header;
    bigEndian32(header, static_cast<std::uint32_t>(image.width()));
    bigEndian32(header, static_cast<std::uint32_t>(image.height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter, no interlace
    chunk(out, "IHDR", header);

    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(image.height()) * (1 + image.width() * 3));
    for (int y = 0; y < image.height(); ++y) {
        // The filter type byte that starts each row; 0 means the pixel bytes follow unchanged.
        raw.push_back(0);
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.at(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b});
        }
    }
    chunk(out, "IDAT", zlibCompress(raw));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace vg::art
