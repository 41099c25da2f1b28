#include "TileCache.h"

namespace vg {

bool TileCache::need(TileId tile, std::string& error) {
    if (decoded[indexOf(tile)]) {
        return true;
    }
    if (!decodeTile(files, tile, tiles[indexOf(tile)], error)) {
        return false;
    }
    decoded[indexOf(tile)] = true;
    return true;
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
