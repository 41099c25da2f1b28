// Pictures of the art for people: every tile on one sheet, and the board as the game first
// shows it.
#pragma once

#include "BattleState.h"
#include "Image.h"
#include "TileArt.h"

namespace vg::art {

// All 43 tiles at twice their size, each named underneath: the terrain tiles with their
// highlights below them, then one row per figure on grass, tree, path and bridge, and its
// current-unit marker.
Image contactSheet(const TileSet& tiles);

// The 12 x 12 play area drawn from the tiles the way the game's renderer draws it: grass fill,
// the terrain pass and the unit pass. Square (x, y) lands at pixel (x * 60, y * 60).
Image boardPicture(const BattleState& state, const TileSet& tiles);

}  // namespace vg::art
