/*
 * Turns tile files into images of the one size the board uses, putting the tile's name in front of
 * any error. decodeTiles runs decodeTile over the whole table in TileId order and stops at the
 * first failure.
 */
#include "TileDecode.h"

#include "BmpDecode.h"

namespace vg {

bool decodeTile(const TileFiles& files, TileId tile, RgbaImage& out, std::string& error) {
    DecodedBmp bmp;
    std::string problem;
    if (!decodeBmp(files[indexOf(tile)], bmp, problem)) {
        error = std::string(nameOf(tile)) + ": " + problem;
        return false;
    }
    if (bmp.image.width() != tilePixels || bmp.image.height() != tilePixels) {
        error = std::string(nameOf(tile)) + ": the image is " + std::to_string(bmp.image.width()) +
                " x " + std::to_string(bmp.image.height()) + " pixels, not " +
                std::to_string(tilePixels) + " x " + std::to_string(tilePixels);
        return false;
    }
    out = std::move(bmp.image);
    error.clear();
    return true;
}

bool decodeTiles(const TileFiles& files, TileImages& out, std::string& error) {
    TileImages tiles;
    for (std::size_t i = 0; i < tileCount; ++i) {
        if (!decodeTile(files, static_cast<TileId>(i), tiles[i], error)) {
            return false;
        }
    }
    // Reached only once all the tiles have decoded, so a failure leaves the caller's images
    // untouched.
    out = std::move(tiles);
    return true;
}

}  // namespace vg
