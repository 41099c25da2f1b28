#include "Icons.h"

#include "Figures.h"

namespace vg::art {

namespace {

// The kept circle of a maskable icon: its radius over the icon's side.
constexpr double maskableSafeRadius = 0.4;

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

int floorMod(int a, int b) {
    return a - floorDiv(a, b) * b;
}

bool fits(const CropArea& box, const IconSpec& spec, int zoom) {
    const int width = box.width * zoom;
    const int height = box.height * zoom;
    if (spec.maskable) {
        const double radius = maskableSafeRadius * spec.size;
        return width * width + height * height <= 4 * radius * radius;
    }
    const int room = spec.size - spec.size / 8;
    return width <= room && height <= room;
}

}  // namespace

const std::vector<IconSpec>& iconSpecs() {
    static const std::vector<IconSpec> specs{
        {"icon-192.png", 192, false},
        {"icon-512.png", 512, false},
        {"icon-maskable-512.png", 512, true},
    };
    return specs;
}

int iconZoom(const TileSet& tiles, const IconSpec& spec) {
    const CropArea box = figureCropArea(tiles);
    int zoom = 1;
    while (fits(box, spec, zoom + 1)) {
        ++zoom;
    }
    return zoom;
}

Image appIcon(const TileSet& tiles, const IconSpec& spec) {
    const CropArea box = figureCropArea(tiles);
    const int zoom = iconZoom(tiles, spec);
    // Where the figure's tile lies, in icon pixels: the box's centre on the icon's.
    const int tileLeft = (spec.size - box.width * zoom) / 2 - box.left * zoom;
    const int tileTop = (spec.size - box.height * zoom) / 2 - box.top * zoom;
    const Image& grass = tiles.image("GRASS");
    const Image& figure = tiles.image("CHAR1");
    Image icon(spec.size, spec.size);
    for (int y = 0; y < spec.size; ++y) {
        for (int x = 0; x < spec.size; ++x) {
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
