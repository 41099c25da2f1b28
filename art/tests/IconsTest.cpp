// The browser edition's icons: Brannoc's own tile pixels on the board's grass, at a whole zoom,
// centred, and inside the circle a maskable icon always keeps.
#include "Icons.h"

#include "Committed.h"
#include "Figures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vg::art::test {
namespace {

const TileSet& tiles() {
    static const TileSet set = makeTileSet(sourcesDir());
    return set;
}

struct Box {
    int left = 1 << 30;
    int top = 1 << 30;
    int right = -1;
    int bottom = -1;
};

TEST(AppIcon, IsTheFigureTileOnRepeatedGrassAtAWholeZoomCentredAndKeptByTheMask) {
    const Image& grass = tiles().image("GRASS");
    const Image& figure = tiles().image("CHAR1");
    const CropArea area = figureCropArea(tiles());
    for (const AppIconFile& target : appIconFiles()) {
        SCOPED_TRACE(target.file);
        const Image icon = appIcon(tiles(), target);
        ASSERT_EQ(icon.width(), target.size);
        ASSERT_EQ(icon.height(), target.size);
        const int zoom = iconZoom(tiles(), target);
        ASSERT_GE(zoom, 2);

        // Where the figure's tile lies follows from the centre of its box.
        const int tileLeft = (target.size - area.width * zoom) / 2 - area.left * zoom;
        const int tileTop = (target.size - area.height * zoom) / 2 - area.top * zoom;
        Box drawn;  // the pixels where the icon is not plain grass
        int wrong = 0;
        for (int y = 0; y < target.size; ++y) {
            for (int x = 0; x < target.size; ++x) {
                const int u = static_cast<int>(std::floor((x - tileLeft) / double(zoom)));
                const int v = static_cast<int>(std::floor((y - tileTop) / double(zoom)));
                const Rgb ground = grass.at(((u % tileSize) + tileSize) % tileSize,
                                            ((v % tileSize) + tileSize) % tileSize);
                const bool onTile = u >= 0 && u < tileSize && v >= 0 && v < tileSize;
                const Rgb expected = onTile ? figure.at(u, v) : ground;
                wrong += icon.at(x, y) != expected;
                if (icon.at(x, y) != ground) {
                    drawn = {std::min(drawn.left, x), std::min(drawn.top, y),
                             std::max(drawn.right, x), std::max(drawn.bottom, y)};
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels that are not the tiles' at zoom " << zoom;
        ASSERT_GE(drawn.right, 0) << "no figure on the icon";

        // Centred: the figure's box at the middle, give or take a zoom step.
        const double middleX = (drawn.left + drawn.right + 1) / 2.0;
        const double middleY = (drawn.top + drawn.bottom + 1) / 2.0;
        const double slack = (area.width + area.height) * zoom / 2.0 * 0.25;
        EXPECT_NEAR(middleX, target.size / 2.0, slack);
        EXPECT_NEAR(middleY, target.size / 2.0, slack);

        if (target.maskable) {
            const double radius = 0.4 * target.size;
            for (const auto& [x, y] : {std::pair{drawn.left, drawn.top},
                                       {drawn.right + 1, drawn.top},
                                       {drawn.left, drawn.bottom + 1},
                                       {drawn.right + 1, drawn.bottom + 1}}) {
                EXPECT_LE(std::hypot(x - target.size / 2.0, y - target.size / 2.0), radius)
                    << "a corner of the figure at " << x << ", " << y << " is cut off by a mask";
            }
        } else {
            EXPECT_GE(drawn.left, target.size / 16) << "the figure touches the edge";
            EXPECT_LE(drawn.right, target.size - 1 - target.size / 16);
            EXPECT_GE(drawn.top, target.size / 16);
            EXPECT_LE(drawn.bottom, target.size - 1 - target.size / 16);
            // And as large as that allows: one zoom step more would no longer fit.
            EXPECT_GT((area.height > area.width ? area.height : area.width) * (zoom + 1),
                      target.size - target.size / 8);
        }
    }
}

}  // namespace
}  // namespace vg::art::test
