/*
 * Draws each icon with the figure centred at the largest whole zoom that fits, on grass that runs
 * to the edges. The zoom is found by trying ever larger ones against the icon's limits; then every
 * icon pixel is traced back to the tile pixel it shows.
 */
#include "Icons.h"

#include "Figures.h"

namespace vg::art {

namespace {

// The kept circle of a maskable icon: its radius over the icon's side.
constexpr double maskableSafeRadius = 0.4;

// Rounds down for negative a as well, where plain division rounds towards zero: floorDiv(-1, 4) is
// -1, and floorMod(-1, 4) is therefore 3. b must be positive.
int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int floorMod(int a, int b) {
    return a - floorDiv(a, b) * b;
}

bool fits(const CropArea& box, const AppIconFile& target, int zoom) {
    const int width = box.width * zoom;
    const int height = box.height * zoom;
    if (target.maskable) {
        const double radius = maskableSafeRadius * target.size;
        // The box is centred, so its corners lie inside the circle when its diagonal is at most
        // the diameter. Both sides are squared, which saves the root.
        return width * width + height * height <= 4 * radius * radius;
    }
    const int room = target.size - target.size / 8;
    return width <= room && height <= room;
}

}  // namespace

const std::vector<AppIconFile>& appIconFiles() {
    static const std::vector<AppIconFile> all{
        {"icon-192.png", 192, false},
        {"icon-512.png", 512, false},
        {"icon-maskable-512.png", 512, true},
    };
    return all;
}

int iconZoom(const TileSet& tiles, const AppIconFile& target) {
    const CropArea box = figureCropArea(tiles);
    // Zoom 1 is taken without a test. The loop ends because the box is never empty, so it outgrows
    // the icon at some zoom.
    int zoom = 1;
    while (fits(box, target, zoom + 1)) {
        ++zoom;
    }
    return zoom;
}

Image appIcon(const TileSet& tiles, const AppIconFile& target) {
    const CropArea box = figureCropArea(tiles);
    const int zoom = iconZoom(tiles, target);
    // Where the figure's tile lies, in icon pixels: the box's centre on the icon's.
    const int tileLeft = (target.size - box.width * zoom) / 2 - box.left * zoom;
    const int tileTop = (target.size - box.height * zoom) / 2 - box.top * zoom;
    const Image& grass = tiles.image("GRASS");
    const Image& figure = tiles.image("CHAR1");
    Image icon(target.size, target.size);
    for (int y = 0; y < target.size; ++y) {
        for (int x = 0; x < target.size; ++x) {
            // Left of or above the figure's tile these are negative, hence the rounding down.
            // Grass uses the same coordinates wrapped to the tile, which keeps it in step with the
            // figure's tile.
            const int u = floorDiv(x - tileLeft, zoom);
            const int v = floorDiv(y - tileTop, zoom);
            const bool onFigureTile = u >= 0 && u < tileSize && v >= 0 && v < tileSize;
            icon.at(x, y) = onFigureTile ? figure.at(u, v)
                                         : grass.at(floorMod(u, tileSize), floorMod(v, tileSize));
        }
    }
    return icon;
}

}  // namespace vg::art
