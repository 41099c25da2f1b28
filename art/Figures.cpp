/*
 * Cuts the player's figures out of their tiles by comparing these with plain grass. The box spans
 * all the figures together, so a change to one tile can shift or resize every crop.
 */
#include "Figures.h"

#include <algorithm>
#include <string>

namespace vg::art {

namespace {

constexpr int cropMargin = 2;

}  // namespace

CropArea figureCropArea(const TileSet& tiles) {
    const Image& grass = tiles.image("GRASS");
    // The bounds start inside out, so that the first differing pixel sets all four; a maxX still
    // at -1 means that none was found.
    int minX = tileSize, minY = tileSize, maxX = -1, maxY = -1;
    for (int k = 1; k <= playerFigures; ++k) {
        const Image& tile = tiles.image("CHAR" + std::to_string(k));
        for (int y = 0; y < tileSize; ++y) {
            for (int x = 0; x < tileSize; ++x) {
                if (tile.at(x, y) != grass.at(x, y)) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
            }
        }
    }
    if (maxX < 0) {
        return {0, 0, tileSize, tileSize};  // figures that look like grass: the whole tile
    }
    const int left = std::max(0, minX - cropMargin);
    const int top = std::max(0, minY - cropMargin);
    // Right and bottom lie one past the last pixel: differences in columns 10 to 49 of a 60-pixel
    // tile give left 8, right 52 and width 44.
    const int right = std::min(tileSize, maxX + 1 + cropMargin);
    const int bottom = std::min(tileSize, maxY + 1 + cropMargin);
    return {left, top, right - left, bottom - top};
}

Image figureCrop(const TileSet& tiles, int figure) {
    const CropArea area = figureCropArea(tiles);
    const Image& tile = tiles.image("CHAR" + std::to_string(figure));
    Image crop(area.width * figureCropZoom, area.height * figureCropZoom);
    // The negative offset moves the box's corner to (0, 0) of the crop, and paste drops the rest
    // of the tile.
    paste(crop, tile, -area.left * figureCropZoom, -area.top * figureCropZoom, figureCropZoom);
    return crop;
}

}  // namespace vg::art
