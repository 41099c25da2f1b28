// The 43 tile images decoded from their BMP files.
#pragma once

#include "Compositor.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace vg {

using TileFiles = std::array<std::span<const std::uint8_t>, tileCount>;  // indexed by TileId

// Decodes every file into `out` and returns true; or returns false with `error` naming the first
// image that does not decode or is not 60 x 60 pixels.
bool decodeTiles(const TileFiles& files, TileImages& out, std::string& error);

// The same for the one image `tile`, into `out`.
bool decodeTile(const TileFiles& files, TileId tile, RgbaImage& out, std::string& error);

}  // namespace vg
