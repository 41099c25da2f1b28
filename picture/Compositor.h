// The picture of the battle drawn in software: the grass fill and the list of tile copies carried
// out on an RGBA image, pixel for pixel what the window's GDI calls make of the same list.
#pragma once

#include "BattleState.h"
#include "BoardCopies.h"
#include "RgbaImage.h"
#include "TileId.h"

#include <array>
#include <cstdint>
#include <vector>

namespace vg {

// The decoded images, indexed by TileId.
using TileImages = std::array<RgbaImage, tileCount>;

// Fills the rectangle (0, 0)-(width, height) of `target` (clipped to it) with `pattern` repeated
// from pixel (0, 0), as a pattern brush anchored at the picture's origin fills it.
// Precondition: the pattern is not empty.
void fillWithPattern(RgbaImage& target, const RgbaImage& pattern, std::int32_t width,
                     std::int32_t height);

// Copies `tile` with its top-left corner at (left, top). The copy asks for copyRequest x
// copyRequest pixels but only the tile's own pixels land, and only those inside `target`.
void copyTile(RgbaImage& target, const RgbaImage& tile, std::int32_t left, std::int32_t top);

// Carries out `copies` in order.
void drawCopies(RgbaImage& target, const TileImages& tiles, const std::vector<TileCopy>& copies);

// The side of the whole play area in pixels.
inline constexpr std::int32_t boardPixels = Board::playPixels;

// The whole play area as the battle stands: GRASS over all of it, then boardCopies(state).
// `target` is made boardPixels x boardPixels if it is not already (so a caller that keeps one
// picture between draws allocates it once).
void composeBoard(const BattleState& state, const TileImages& tiles, RgbaImage& target);

// The same from the list of copies already made for the state (boardCopies(state)), for a caller
// that needs the list itself too.
void composeBoard(const std::vector<TileCopy>& copies, const TileImages& tiles, RgbaImage& target);

}  // namespace vg
