/*
 * Draws the board into an RGBA image by copying runs of bytes, with no blending, so whatever is
 * drawn later replaces what lies under it. composeBoard sizes the target, fills it with the grass
 * tile and then passes the list of copies to drawCopies, which clips and places each one through
 * copyTile.
 */
#include "Compositor.h"

#include <algorithm>
#include <cstring>

namespace vg {

void fillWithPattern(RgbaImage& target, const RgbaImage& pattern, std::int32_t width,
                     std::int32_t height) {
    const std::int32_t right = std::min(width, target.width());
    const std::int32_t bottom = std::min(height, target.height());
    for (std::int32_t y = 0; y < bottom; ++y) {
        const std::uint8_t* source = pattern.row(y % pattern.height());
        std::uint8_t* out = target.row(y);
        for (std::int32_t x = 0; x < right; x += pattern.width()) {
            // The last run is cut at the right edge: a 60-pixel pattern over 150 pixels gives runs
            // of 60, 60 and 30.
            const std::int32_t run = std::min(pattern.width(), right - x);
            std::memcpy(out + static_cast<std::size_t>(x) * RgbaImage::bytesPerPixel, source,
                        static_cast<std::size_t>(run) * RgbaImage::bytesPerPixel);
        }
    }
}

void copyTile(RgbaImage& target, const RgbaImage& tile, std::int32_t left, std::int32_t top) {
    // In the tile's own coordinates: what was asked for, what the tile has, what the target has.
    const std::int32_t fromX = std::max(0, -left);
    const std::int32_t fromY = std::max(0, -top);
    // A 60-pixel tile at left -20 has fromX 20 and toX 60, so its columns 20 to 59 land on target
    // columns 0 to 39.
    const std::int32_t toX = std::min({copyRequest, tile.width(), target.width() - left});
    const std::int32_t toY = std::min({copyRequest, tile.height(), target.height() - top});
    // Nothing overlaps, or the tile is empty. Leaving here also keeps a negative width from
    // becoming a huge unsigned byte count below.
    if (fromX >= toX || fromY >= toY) {
        return;
    }
    const std::size_t runBytes = static_cast<std::size_t>(toX - fromX) * RgbaImage::bytesPerPixel;
    for (std::int32_t y = fromY; y < toY; ++y) {
        std::memcpy(
            target.row(top + y) + static_cast<std::size_t>(left + fromX) * RgbaImage::bytesPerPixel,
            tile.row(y) + static_cast<std::size_t>(fromX) * RgbaImage::bytesPerPixel, runBytes);
    }
}

void drawCopies(RgbaImage& target, const TileImages& tiles, const std::vector<TileCopy>& copies) {
    for (const TileCopy& copy : copies) {
        copyTile(target, tiles[indexOf(copy.image)], copy.left, copy.top);
    }
}

void composeBoard(const BattleState& state, const TileImages& tiles, RgbaImage& target) {
    composeBoard(boardCopies(state), tiles, target);
}

void composeBoard(const std::vector<TileCopy>& copies, const TileImages& tiles, RgbaImage& target) {
    if (target.width() != boardPixels || target.height() != boardPixels) {
        target = RgbaImage(boardPixels, boardPixels);
    }
    // The grass image must be decoded by now, since an empty pattern would make the fill take a
    // remainder by zero. The fill covers the whole target, so a reused picture needs no clearing.
    fillWithPattern(target, tiles[indexOf(TileId::Grass)], boardPixels, boardPixels);
    drawCopies(target, tiles, copies);
}

}  // namespace vg
