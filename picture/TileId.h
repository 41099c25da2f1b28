// The 43 tile images, named after the game's BITMAP resources (and the files in res/), listed in
// the order the game loads them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vg {

// clang-format off
enum class TileId : std::int32_t {
    Char1, Char2, Char3, Char4, Char5, Char6, Char7,
    Char1Select, Char2Select, Char3Select, Char4Select, Char5Select,
    Grass, GrassSelect, Mountain, Water, Tree, Pathh, TreeHlt, PathhHlt, Bridge, BridgeHlt,
    Char1Path, Char2Path, Char3Path, Char4Path, Char5Path, Char6Path, Char7Path,
    Char1Tree, Char2Tree, Char3Tree, Char4Tree, Char5Tree, Char6Tree, Char7Tree,
    Char1Bridge, Char2Bridge, Char3Bridge, Char4Bridge, Char5Bridge, Char6Bridge, Char7Bridge,
};
// clang-format on

inline constexpr std::size_t tileCount = 43;
inline constexpr std::int32_t tilePixels = 60;  // every image is this many pixels on each side

// Resource names, indexed by TileId.
inline constexpr std::array<const char*, tileCount> tileNames = {
    "CHAR1",       "CHAR2",       "CHAR3",       "CHAR4",       "CHAR5",       "CHAR6",
    "CHAR7",       "CHAR1SELECT", "CHAR2SELECT", "CHAR3SELECT", "CHAR4SELECT", "CHAR5SELECT",
    "GRASS",       "GRASSSELECT", "MOUNTAIN",    "WATER",       "TREE",        "PATHH",
    "TREEHLT",     "PATHHHLT",    "BRIDGE",      "BRIDGEHLT",   "CHAR1PATH",   "CHAR2PATH",
    "CHAR3PATH",   "CHAR4PATH",   "CHAR5PATH",   "CHAR6PATH",   "CHAR7PATH",   "CHAR1TREE",
    "CHAR2TREE",   "CHAR3TREE",   "CHAR4TREE",   "CHAR5TREE",   "CHAR6TREE",   "CHAR7TREE",
    "CHAR1BRIDGE", "CHAR2BRIDGE", "CHAR3BRIDGE", "CHAR4BRIDGE", "CHAR5BRIDGE", "CHAR6BRIDGE",
    "CHAR7BRIDGE",
};

constexpr std::size_t indexOf(TileId tile) {
    return static_cast<std::size_t>(tile);
}

constexpr const char* nameOf(TileId tile) {
    return tileNames[indexOf(tile)];
}

// The image of figure k (1..7) in one of its series: `first` is the series' image of figure 1
// (Char1, Char1Path, Char1Tree, Char1Bridge or, for k up to 5, Char1Select).
constexpr TileId figureImage(TileId first, std::int32_t figure) {
    return static_cast<TileId>(static_cast<std::int32_t>(first) + figure - 1);
}

// The image with this resource name (exactly as listed, upper case), if there is one.
constexpr std::optional<TileId> tileNamed(std::string_view name) {
    for (std::size_t i = 0; i < tileCount; ++i) {
        if (name == tileNames[i]) {
            return static_cast<TileId>(i);
        }
    }
    return std::nullopt;
}

}  // namespace vg
