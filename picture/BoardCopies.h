// Which image goes where: the picture of the battle as the ordered list of tile copies that
// follow the grass fill. Every renderer (the window's GDI, the software compositor) carries out
// this one list, so they all draw the same picture.
#pragma once

#include "BattleState.h"
#include "TileId.h"

#include <compare>
#include <cstdint>
#include <vector>

namespace vg {

// Each copy asks for more than an image's 60 x 60 pixels; only the image's own pixels land and
// the rest of the requested square keeps what it had, so an image covers exactly its own square.
inline constexpr std::int32_t copyRequest = 80;

// One image copied with its top-left corner at pixel (left, top) of the picture.
struct TileCopy {
    TileId image;
    std::int32_t left;
    std::int32_t top;

    friend bool operator==(const TileCopy&, const TileCopy&) = default;
};

// The images the terrain rules draw on one square, in their order: the plain terrain image, then
// for a marked Grass, Tree, Path or Bridge square its highlight (over the plain image). Grass that
// is not marked, and a terrain code outside the named ones, get nothing: the fill shows.
std::vector<TileId> terrainImages(const Cell& cell);

// The image of unit `id` (1..13): its figure on the ground it stands on, or the figure's
// current-unit marker when it is the current player-side unit. Says nothing of whether it is
// drawn (dead units are not).
TileId unitImage(const BattleState& state, std::int32_t id);

// The whole picture after the fill: the terrain pass over the play area, column by column and row
// by row inside each column, then the living units 1 to 13, each placed from its anchor.
std::vector<TileCopy> boardCopies(const BattleState& state);

}  // namespace vg
