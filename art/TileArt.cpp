/*
 * Composes the game's tiles from text sources by laying sprites over one another. makeTileSet
 * loads the opaque backgrounds first, draws the terrain over them, then places each figure over
 * the finished backgrounds and collects the results in a fixed order. Layers are drawn on copies,
 * so one background serves many tiles unchanged. A source that does not fit its role raises
 * ArtError, and no partial set is returned.
 */
#include "TileArt.h"

#include "ArtError.h"
#include "ArtSource.h"

#include <optional>

namespace vg::art {

namespace {

// How much the range marks lighten a tile. The path is lighter to begin with, so it is raised less
// to keep its highlight from washing out to white.
constexpr int highlightRaise = 76;
constexpr int pathHighlightRaise = 63;

// Divides the scale out again, so that an error speaks of the grid as its author typed it: 48
// pixels at scale 2 are reported as 24.
std::string artPixels(const Sprite& s, int scale) {
    return std::to_string(s.width / scale) + " x " + std::to_string(s.height / scale);
}

// The sprite is already scaled here, so a source at scale 2 needs a grid of 30 x 30 characters.
void requireWholeTile(const ArtSource& source, const Sprite& sprite) {
    if (sprite.width != tileSize || sprite.height != tileSize) {
        throw ArtError(source.origin + ": the grid is " + artPixels(sprite, source.scale) +
                       " art pixels at scale " + std::to_string(source.scale) +
                       ", which is not the whole " + std::to_string(tileSize) + " x " +
                       std::to_string(tileSize) + " tile");
    }
}

// A picture that stands on its own: it must cover the tile and be opaque throughout.
Image opaqueTile(const ArtSource& source) {
    const Sprite sprite = toSprite(source);
    requireWholeTile(source, sprite);
    Image image(tileSize, tileSize);
    for (int y = 0; y < tileSize; ++y) {
        for (int x = 0; x < tileSize; ++x) {
            if (!sprite.at(x, y)) {
                throw ArtError(source.origin + ":" +
                               std::to_string(source.firstRowLine + y / source.scale) +
                               ": this picture must be opaque, but column " +
                               std::to_string(x / source.scale + 1) + " is '.'");
            }
            image.at(x, y) = *sprite.at(x, y);
        }
    }
    return image;
}

// base is taken by value, so the caller's picture stays as it was. Only opaque pixels are written,
// so transparent margins may hang over the edge, but every opaque pixel must land inside base.
Image drawnOver(Image base, const Sprite& sprite, int left, int top) {
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            if (const std::optional<Rgb>& p = sprite.at(x, y)) {
                base.at(left + x, top + y) = *p;
            }
        }
    }
    return base;
}

// A terrain layer covers the whole tile; its transparent parts show what lies underneath.
Image terrainOver(const Image& base, const ArtSource& source) {
    const Sprite sprite = toSprite(source);
    requireWholeTile(source, sprite);
    return drawnOver(base, sprite, 0, 0);
}

// A figure is written at any size up to the tile and is placed by the box of its opaque pixels,
// centred, so that no source has to count its margins.
struct Figure {
    Sprite sprite;
    // Where the sprite's own corner goes, not the corner of its opaque box; negative when the
    // empty margin in the source is wider than the one wanted on the tile.
    int left = 0;
    int top = 0;
};

Figure placedFigure(const ArtSource& source) {
    Figure figure{toSprite(source)};
    const Sprite& s = figure.sprite;
    // Starts as an inside-out box that any opaque pixel corrects; maxX still being -1 afterwards
    // means there was none.
    int minX = s.width, minY = s.height, maxX = -1, maxY = -1;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            if (s.at(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    if (maxX < 0) {
        throw ArtError(source.origin + ": the figure has no opaque pixel");
    }
    const int boxWidth = maxX - minX + 1;
    const int boxHeight = maxY - minY + 1;
    // Only the opaque box has to fit. This also keeps the margin computed below from being
    // negative.
    if (boxWidth > tileSize || boxHeight > tileSize) {
        throw ArtError(source.origin + ": the figure is " + std::to_string(boxWidth) + " x " +
                       std::to_string(boxHeight) + " pixels, larger than the tile");
    }
    // Snapped to the art pixel grid, so the figure's pixels line up with the terrain's.
    auto centred = [scale = source.scale](int boxSize) {
        // Dividing and multiplying by the scale rounds the margin down to a whole art pixel: a box
        // 34 wide at scale 2 has a margin of 13, which becomes 12.
        return (tileSize - boxSize) / 2 / scale * scale;
    };
    // Taking off minX puts the box, not the sprite, at the margin: margin 12 and minX 20 give left
    // = -8.
    figure.left = centred(boxWidth) - minX;
    figure.top = centred(boxHeight) - minY;
    return figure;
}

}  // namespace

// The name must match exactly. The reference points into this TileSet and is valid only as long as
// the set is.
const Image& TileSet::image(std::string_view name) const {
    for (const Tile& tile : all) {
        if (tile.name == name) {
            return tile.image;
        }
    }
    throw ArtError("no tile image is named \"" + std::string(name) + "\"");
}

TileSet makeTileSet(const std::filesystem::path& sourcesDir) {
    if (!std::filesystem::is_directory(sourcesDir)) {
        throw ArtError(sourcesDir.string() + ": is not a folder of art sources");
    }
    auto load = [&](const char* file) { return loadArtSource(sourcesDir / file); };

    // Grass must exist before the four terrains drawn over it, and water before the bridge.
    const Image grass = opaqueTile(load("grass.txt"));
    const Image select = opaqueTile(load("select.txt"));
    const Image mountain = terrainOver(grass, load("mountain.txt"));
    const Image water = terrainOver(grass, load("water.txt"));
    const Image tree = terrainOver(grass, load("tree.txt"));
    const Image path = terrainOver(grass, load("path.txt"));
    const Image bridge = terrainOver(water, load("bridge.txt"));

    std::vector<Figure> figures;
    for (int k = 1; k <= figureCount; ++k) {
        figures.push_back(placedFigure(load(("char" + std::to_string(k) + ".txt").c_str())));
    }
    auto on = [&](const Image& background, int k) {
        // Figures are numbered from 1 in file and tile names but stored from 0.
        const Figure& f = figures[static_cast<std::size_t>(k - 1)];
        return drawnOver(background, f.sprite, f.left, f.top);
    };
    auto charName = [](int k, const char* suffix) { return "CHAR" + std::to_string(k) + suffix; };

    // The order of the push_back calls is the order tiles() reports, so moving a group changes
    // what the game loads where.
    std::vector<Tile> tiles;
    for (int k = 1; k <= figureCount; ++k) {
        tiles.push_back({charName(k, ""), 8, on(grass, k)});
    }
    // Only the first playerFigures figures get a SELECT tile, and these are the only tiles marked
    // as 24-bit.
    for (int k = 1; k <= playerFigures; ++k) {
        tiles.push_back({charName(k, "SELECT"), 24, on(select, k)});
    }
    tiles.push_back({"GRASS", 8, grass});
    tiles.push_back({"GRASSSELECT", 8, raised(grass, highlightRaise)});
    tiles.push_back({"MOUNTAIN", 8, mountain});
    tiles.push_back({"WATER", 8, water});
    tiles.push_back({"TREE", 8, tree});
    tiles.push_back({"PATHH", 8, path});
    tiles.push_back({"TREEHLT", 8, raised(tree, highlightRaise)});
    tiles.push_back({"PATHHHLT", 8, raised(path, pathHighlightRaise)});
    tiles.push_back({"BRIDGE", 8, bridge});
    tiles.push_back({"BRIDGEHLT", 8, raised(bridge, highlightRaise)});
    for (int k = 1; k <= figureCount; ++k) {
        tiles.push_back({charName(k, "PATH"), 8, on(path, k)});
    }
    for (int k = 1; k <= figureCount; ++k) {
        tiles.push_back({charName(k, "TREE"), 8, on(tree, k)});
    }
    for (int k = 1; k <= figureCount; ++k) {
        tiles.push_back({charName(k, "BRIDGE"), 8, on(bridge, k)});
    }
    return TileSet(std::move(tiles));
}

}  // namespace vg::art
