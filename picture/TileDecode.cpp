#include "TileDecode.h"

#include "BmpDecode.h"

namespace vg {

bool decodeTiles(const TileFiles& files, TileImages& out, std::string& error) {
    TileImages tiles;
    for (std::size_t i = 0; i < tileCount; ++i) {
        DecodedBmp bmp;
        std::string problem;
        if (!decodeBmp(files[i], bmp, problem)) {
            error = std::string(tileNames[i]) + ": " + problem;
            return false;
        }
        if (bmp.image.width() != tilePixels || bmp.image.height() != tilePixels) {
            error = std::string(tileNames[i]) + ": the image is " +
                    std::to_string(bmp.image.width()) + " x " + std::to_string(bmp.image.height()) +
                    " pixels, not " + std::to_string(tilePixels) + " x " +
                    std::to_string(tilePixels);
            return false;
        }
        tiles[i] = std::move(bmp.image);
    }
    out = std::move(tiles);
    error.clear();
    return true;
}

}  // namespace vg
