// The art as committed in the source tree, read back for the tests.
#pragma once

#include "Bmp.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vg::art::test {

inline std::filesystem::path sourceRoot() {
    return VG_SOURCE_ROOT;
}
inline std::filesystem::path sourcesDir() {
    return sourceRoot() / "art" / "sources";
}
inline std::filesystem::path resDir() {
    return sourceRoot() / "res";
}
inline std::filesystem::path picturesDir() {
    return sourceRoot() / "docs" / "art";
}
inline std::filesystem::path iconsDir() {
    return sourceRoot() / "web" / "site";
}

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Precondition: res/<name>.bmp exists and decodes; the format test checks that for every name.
inline BmpFile committedBmp(const std::string& name) {
    return decodeBmp(readBytes(resDir() / (name + ".bmp")));
}

// The 43 resource names the game loads, written out here rather than taken from the generator,
// so that a tile the generator drops or renames is missed.
inline std::vector<std::string> resourceNames() {
    std::vector<std::string> names;
    for (int k = 1; k <= 7; ++k) {
        names.push_back("CHAR" + std::to_string(k));
    }
    for (int k = 1; k <= 5; ++k) {
        names.push_back("CHAR" + std::to_string(k) + "SELECT");
    }
    for (const char* terrain : {"GRASS", "GRASSSELECT", "MOUNTAIN", "WATER", "TREE", "PATHH",
                                "TREEHLT", "PATHHHLT", "BRIDGE", "BRIDGEHLT"}) {
        names.push_back(terrain);
    }
    for (const char* suffix : {"PATH", "TREE", "BRIDGE"}) {
        for (int k = 1; k <= 7; ++k) {
            names.push_back("CHAR" + std::to_string(k) + suffix);
        }
    }
    return names;
}

}  // namespace vg::art::test
