// The tile images, each decoded when a picture first needs it. The browser edition's first picture
// uses 15 of the 43 and shows sooner for not waiting on the others.
#pragma once

#include "BoardCopies.h"
#include "Compositor.h"
#include "TileDecode.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vg {

class TileCache {
public:
    // `files` must outlive the cache.
    explicit TileCache(const TileFiles& files) : files(files) {}

    // Decodes the images that the grass fill and `copies` use and that are not decoded yet.
    // Returns false with `error` naming the first image that does not decode.
    bool prepare(const std::vector<TileCopy>& copies, std::string& error);

    // Decodes every image not decoded yet; false with `error` as for prepare.
    bool prepareAll(std::string& error);

    // The images; those not prepared yet are empty.
    const TileImages& images() const { return tiles; }

    // How many times an image has been decoded, failed attempts included: an image that decodes
    // is decoded once, however many pictures need it.
    std::int32_t decodes() const { return decodeCount; }

private:
    bool need(TileId tile, std::string& error);

    const TileFiles& files;
    TileImages tiles;  // empty until decoded
    std::int32_t decodeCount = 0;
};

}  // namespace vg
