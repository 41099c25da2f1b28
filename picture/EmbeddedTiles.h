// The tile bitmaps of res/, carried inside the program for builds that have no Windows resources
// to load them from. They are the very files the Windows executable carries.
#pragma once

#include "TileDecode.h"

#include <cstdint>
#include <span>

namespace vg {

struct EmbeddedFile {
    const char* name;  // the file name without ".bmp", which is the resource name
    std::span<const std::uint8_t> bytes;
};

// Every bitmap of res/, in no particular order (made at build time).
std::span<const EmbeddedFile> embeddedFiles();

// The 43 images' files, indexed by TileId. An image missing from res/ gets an empty file, which
// decodeTiles reports by its name.
const TileFiles& embeddedTileFiles();

}  // namespace vg
