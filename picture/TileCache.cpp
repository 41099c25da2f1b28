/*
 * Decodes tile images on demand: prepare and prepareAll pass each tile they want to need, which
 * skips those already decoded, and stop at the first failure while keeping the images decoded
 * before it.
 */
#include "TileCache.h"

namespace vg {

bool TileCache::need(TileId tile, std::string& error) {
    RgbaImage& image = tiles[indexOf(tile)];
    // A decoded image is never empty: decodeTile gives 60 x 60 or fails.
    if (image.width() > 0) {
        return true;
    }
    // A failed decode leaves the image empty, so the next request tries again and counts again.
    ++decodeCount;
    return decodeTile(files, tile, image, error);
}

bool TileCache::prepare(const std::vector<TileCopy>& copies, std::string& error) {
    if (!need(TileId::Grass, error)) {
        return false;
    }
    for (const TileCopy& copy : copies) {
        if (!need(copy.image, error)) {
            return false;
        }
    }
    return true;
}

bool TileCache::prepareAll(std::string& error) {
    for (std::size_t i = 0; i < tileCount; ++i) {
        if (!need(static_cast<TileId>(i), error)) {
            return false;
        }
    }
    return true;
}

}  // namespace vg
