// The 43 tile images, named after their BITMAP resources and listed in the order loadArt loads
// them.
#pragma once

#include <array>
#include <cstdint>

// clang-format off
enum class TileArt : std::int32_t {
    Char1, Char2, Char3, Char4, Char5, Char6, Char7,
    Char1Select, Char2Select, Char3Select, Char4Select, Char5Select,
    Grass, GrassSelect, Mountain, Water, Tree, Pathh, TreeHlt, PathhHlt, Bridge, BridgeHlt,
    Char1Path, Char2Path, Char3Path, Char4Path, Char5Path, Char6Path, Char7Path,
    Char1Tree, Char2Tree, Char3Tree, Char4Tree, Char5Tree, Char6Tree, Char7Tree,
    Char1Bridge, Char2Bridge, Char3Bridge, Char4Bridge, Char5Bridge, Char6Bridge, Char7Bridge,
};
// clang-format on

constexpr std::size_t tileArtCount = 43;

// Resource names, indexed by TileArt.
constexpr std::array<const char*, tileArtCount> tileArtNames = {
    "CHAR1",       "CHAR2",       "CHAR3",       "CHAR4",       "CHAR5",       "CHAR6",
    "CHAR7",       "CHAR1SELECT", "CHAR2SELECT", "CHAR3SELECT", "CHAR4SELECT", "CHAR5SELECT",
    "GRASS",       "GRASSSELECT", "MOUNTAIN",    "WATER",       "TREE",        "PATHH",
    "TREEHLT",     "PATHHHLT",    "BRIDGE",      "BRIDGEHLT",   "CHAR1PATH",   "CHAR2PATH",
    "CHAR3PATH",   "CHAR4PATH",   "CHAR5PATH",   "CHAR6PATH",   "CHAR7PATH",   "CHAR1TREE",
    "CHAR2TREE",   "CHAR3TREE",   "CHAR4TREE",   "CHAR5TREE",   "CHAR6TREE",   "CHAR7TREE",
    "CHAR1BRIDGE", "CHAR2BRIDGE", "CHAR3BRIDGE", "CHAR4BRIDGE", "CHAR5BRIDGE", "CHAR6BRIDGE",
    "CHAR7BRIDGE",
};

// The image of figure k (1..7) in one of its series: `first` is the series' image of figure 1
// (Char1, Char1Path, Char1Tree, Char1Bridge or, for k up to 5, Char1Select).
constexpr TileArt figureImage(TileArt first, std::int32_t figure) {
    return static_cast<TileArt>(static_cast<std::int32_t>(first) + figure - 1);
}
