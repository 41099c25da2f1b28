// Small pictures of the player's five figures, for the players' guide in docs/how-to-play.md: each
// a crop of its CHARk tile (the figure on grass) at twice its size. One rectangle serves all five,
// so that the pictures line up in a table.
#pragma once

#include "Image.h"
#include "TileArt.h"

namespace vg::art {

struct CropArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline constexpr int figureCropZoom = 2;

// The box of every pixel where one of CHAR1 to CHAR5 differs from GRASS, widened by one art pixel
// (2 screen pixels) on each side and kept within the tile.
CropArea figureCropArea(const TileSet& tiles);

// Precondition: 1 <= figure <= playerFigures.
Image figureCrop(const TileSet& tiles, int figure);

}  // namespace vg::art
