// The players' guide shows each of the five figures whole, as its tile has it.
#include "Figures.h"
#include "Committed.h"

#include <gtest/gtest.h>

#include <string>

namespace vg::art::test {
namespace {

// Checks the crop that lifts a figure out of its CHAR tile. One area from figureCropArea serves
// figures 1 to playerFigures, and figureCrop enlarges that area by figureCropZoom. Both tests hold
// the tile against GRASS, so a pixel that differs from the grass at its place counts as figure.
// The tile set is made on first use and kept in a function-local static, so the tests here share
// one.
const TileSet& tiles() {
    static const TileSet set = makeTileSet(sourcesDir());
    return set;
}

TEST(FigureCrop, HoldsTheWholeFigureAsItsTileShowsIt) {
    const CropArea area = figureCropArea(tiles());
    ASSERT_GE(area.left, 0);
    ASSERT_GE(area.top, 0);
    ASSERT_LE(area.left + area.width, tileSize);
    ASSERT_LE(area.top + area.height, tileSize);
    EXPECT_LT(area.width * area.height, tileSize * tileSize) << "no crop at all";

    const Image& grass = tiles().image("GRASS");
    for (int k = 1; k <= playerFigures; ++k) {
        const Image& tile = tiles().image("CHAR" + std::to_string(k));
        const Image crop = figureCrop(tiles(), k);
        // Fatal on a wrong size, because the crop.at calls below compute their positions from it.
        ASSERT_EQ(crop.width(), area.width * figureCropZoom) << k;
        ASSERT_EQ(crop.height(), area.height * figureCropZoom) << k;
        int outside = 0;
        for (int y = 0; y < tileSize; ++y) {
            for (int x = 0; x < tileSize; ++x) {
                const bool inArea = x >= area.left && x < area.left + area.width && y >= area.top &&
                                    y < area.top + area.height;
                if (!inArea) {
                    // The comparison adds 0 or 1, so a cut-off figure gives one message with a
                    // total instead of one per pixel.
                    outside += tile.at(x, y) != grass.at(x, y);
                    continue;
                }
                const int cx = (x - area.left) * figureCropZoom;
                const int cy = (y - area.top) * figureCropZoom;
                EXPECT_EQ(crop.at(cx, cy), tile.at(x, y)) << k << " at " << x << ", " << y;
                // One tile pixel becomes a square block in the crop. Its first pixel and the one
                // diagonally after it are sampled, which needs a zoom of at least 2 to stay within
                // the block.
                EXPECT_EQ(crop.at(cx + 1, cy + 1), tile.at(x, y)) << k << " at " << x << ", " << y;
            }
        }
        EXPECT_EQ(outside, 0) << "figure " << k << " is cut off";
    }
}

TEST(FigureCrop, EveryFigureHasGrassAroundIt) {
    // The margin: the crop's edge rows and columns show the ground, not the figure.
    const CropArea area = figureCropArea(tiles());
    const Image& grass = tiles().image("GRASS");
    for (int k = 1; k <= playerFigures; ++k) {
        const Image& tile = tiles().image("CHAR" + std::to_string(k));
        for (int y = area.top; y < area.top + area.height; ++y) {
            for (int x = area.left; x < area.left + area.width; ++x) {
                const bool edge = y == area.top || y == area.top + area.height - 1 ||
                                  x == area.left || x == area.left + area.width - 1;
                if (edge) {
                    EXPECT_EQ(tile.at(x, y), grass.at(x, y)) << k << " at " << x << ", " << y;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vg::art::test
