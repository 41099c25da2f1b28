/*
 * Sorts the embedded files into a table by TileId on the first call, skipping names that match no
 * tile, and returns that table from then on.
 */
#include "EmbeddedTiles.h"

#include <string_view>

namespace vg {

const TileFiles& embeddedTileFiles() {
    static const TileFiles files = [] {
        TileFiles found{};
        for (const EmbeddedFile& file : embeddedFiles()) {
            if (const std::optional<TileId> tile = tileNamed(file.name)) {
                found[indexOf(*tile)] = file.bytes;
            }
        }
        return found;
    }();
    return files;
}

}  // namespace vg
