// The 43 tile images of the game, composed from the text sources in art/sources.
//
// Every picture is built in layers, so that what must be equal is equal by construction:
// the grass of every terrain tile is the GRASS picture itself (so strips and surroundings meet the
// board's grass fill without a seam), BRIDGE is WATER with the bridge drawn over it (so the river
// lines up across it), the highlights are their plain tile raised, and each figure is laid,
// pixel for pixel the same, over the five backgrounds it is drawn on.
#pragma once

#include "Image.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vg::art {

inline constexpr int tileSize = 60;  // pixels on each side, the size of a board square
inline constexpr int playerFigures = 5;
inline constexpr int figureCount = 7;

struct Tile {
    std::string name;  // the resource name, also the BMP file's name without ".bmp"
    int bitsPerPixel = 8;
    Image image;
};

class TileSet {
public:
    explicit TileSet(std::vector<Tile> tiles) : all(std::move(tiles)) {}

    // In the order the game loads them.
    const std::vector<Tile>& tiles() const { return all; }

    // Throws ArtError for a name that is not one of the 43.
    const Image& image(std::string_view name) const;

private:
    std::vector<Tile> all;
};

// Reads grass.txt, select.txt, mountain.txt, water.txt, tree.txt, path.txt, bridge.txt and
// char1.txt to char7.txt from `sourcesDir`. Throws ArtError for the first bad source.
TileSet makeTileSet(const std::filesystem::path& sourcesDir);

}  // namespace vg::art
