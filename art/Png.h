// PNG pictures for people (the contact sheet, the board), written without any library.
//
// The compressor emits one deflate block with the fixed Huffman codes and greedy LZ77 matches:
// tile art is full of repeated runs and rows, so this keeps the committed pictures small, and the
// bytes depend on nothing but this code, so a regenerated picture is byte-for-byte the same on
// every machine.
#pragma once

#include "Image.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vg::art {

std::uint32_t crc32(std::span<const std::uint8_t> bytes);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);

// A zlib stream (RFC 1950) holding one fixed-Huffman deflate block (RFC 1951).
std::vector<std::uint8_t> zlibCompress(std::span<const std::uint8_t> bytes);

// An 8-bit truecolour PNG: IHDR, one IDAT, IEND; every row with filter type 0.
std::vector<std::uint8_t> encodePng(const Image& image);

}  // namespace vg::art
