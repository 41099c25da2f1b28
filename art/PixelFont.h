// A 5 x 7 pixel font for the labels of the contact sheet: capital letters, digits and the space.
#pragma once

#include "Image.h"

#include <string_view>

namespace vg::art {

// Width in pixels of `text` drawn at `zoom`, one blank column between letters.
int textWidth(std::string_view text, int zoom);
inline constexpr int glyphHeight = 7;

// Draws `text` with its top-left corner at (x, y), each font pixel zoom x zoom. Throws ArtError
// for a character the font does not have.
void drawText(Image& image, std::string_view text, int x, int y, int zoom, Rgb colour);

}  // namespace vg::art
