// The browser edition's icons, for its web app manifest: Brannoc, the first of the player's
// units, standing on the board's grass, at a whole number of icon pixels per tile pixel, so that
// the pixel art stays as sharp as on the board.
#pragma once

#include "Image.h"
#include "TileArt.h"

#include <string>
#include <vector>

namespace vg::art {

struct AppIconFile {
    std::string file;  // in the site's folder
    int size = 0;      // pixels on each side
    // A maskable icon is cut to a shape of the system's (a circle, a rounded square): its grass
    // reaches every edge, and the figure stays inside the circle the system always keeps, whose
    // radius is 40 % of the icon's side.
    bool maskable = false;
};

// 192 and 512 pixels, and a maskable one of 512.
const std::vector<AppIconFile>& appIconFiles();

// The figure (figureCropArea) at the largest zoom at which it fits: for a plain icon, with at
// least an eighth of the side left free across and down; for a maskable one, with every corner of
// its box inside the kept circle. The grass around it is GRASS, repeated as on the board and
// lined up with the figure's own tile, so that no seam shows. The box's centre lies at the
// icon's centre, within a pixel.
// Precondition: target.size is large enough for the figure at zoom 1.
Image appIcon(const TileSet& tiles, const AppIconFile& target);

// The zoom appIcon draws `target` at.
int iconZoom(const TileSet& tiles, const AppIconFile& target);

}  // namespace vg::art
