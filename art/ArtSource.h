// Pixel art written as text: a palette of one-character colour names and a grid of those
// characters, each standing for a square of `scale` x `scale` screen pixels.
//
//   # Comment lines start with '#'; blank lines are ignored up to the grid.
//   scale 2
//   colour k  24  16  32  outline      (character, red, green, blue, then any words as a note)
//   colour o 232 120  24  hair
//   grid
//   ..kkkk..
//   .koooook
//
// Every line after "grid" is a row of the picture, all rows equally long. '.' is transparent: what
// lies underneath shows through.
#pragma once

#include "Image.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vg::art {

inline constexpr char transparent = '.';

struct ArtSource {
    std::string origin;  // where the text came from, for messages
    int scale = 0;       // screen pixels per art pixel, in each direction
    std::map<char, Rgb> palette;
    std::vector<std::string> rows;
    int firstRowLine = 0;  // line number of rows[0] in the text
};

// Throws ArtError with "<origin>:<line>: <what is wrong>" for the first fault found.
ArtSource parseArtSource(std::string_view text, const std::string& origin);

// Reads and parses a source file; an unreadable file is an ArtError too.
ArtSource loadArtSource(const std::filesystem::path& file);

// A source at screen resolution: each art pixel becomes scale x scale pixels, nullopt where the
// grid is transparent.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::optional<Rgb>> pixels;  // row after row from the top

    const std::optional<Rgb>& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * width + x)];
    }
};

Sprite toSprite(const ArtSource& source);

}  // namespace vg::art
