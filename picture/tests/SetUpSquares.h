// What the first picture of the battle shows on some of its squares, as the set-up places the units
// and the terrain: the pictures of the compositor, the art generator and the window are each held
// to this one table. Every square lies in the part of the board the window shows.
#pragma once

#include <cstdint>

namespace vg::test {

struct SquareImage {
    std::int32_t x;
    std::int32_t y;
    const char* image;  // the tile's resource name
};

inline constexpr SquareImage setUpSquares[] = {
    {0, 10, "CHAR1SELECT"},  // unit 1, the current unit
    {1, 10, "CHAR2"},
    {2, 10, "CHAR3"},
    {3, 10, "CHAR4"},
    {4, 10, "CHAR5"},
    {6, 0, "CHAR6"},
    {7, 0, "CHAR7"},
    {9, 1, "CHAR7"},
    {8, 2, "CHAR7PATH"},    // unit 13 stands on Path
    {0, 9, "GRASSSELECT"},  // the two first range marks
    {1, 9, "GRASSSELECT"},
    {0, 0, "MOUNTAIN"},
    {4, 3, "TREE"},
    {3, 2, "PATHH"},
    {0, 5, "WATER"},
    {2, 5, "BRIDGE"},
    // Plain Grass squares show the fill, untouched by the oversized copies of the squares to their
    // left and above: Tree and Path, a mark, a unit.
    {6, 3, "GRASS"},
    {2, 9, "GRASS"},
    {5, 10, "GRASS"},
};

}  // namespace vg::test
