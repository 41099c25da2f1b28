// Everything the art generator writes, made in memory first so that a bad source leaves every
// file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vg::art {

struct OutputFile {
    std::filesystem::path path;
    std::vector<std::uint8_t> bytes;
};

inline constexpr const char* contactSheetFile = "contact-sheet.png";
inline constexpr const char* boardPictureFile = "board.png";

// The picture of a player-side unit's figure: "figure-brannoc.png" for "Brannoc".
std::string figureFile(std::string_view unitName);

// The 43 tiles as <resDir>/<NAME>.bmp, in picturesDir the contact sheet, the board picture and
// the five player-side figures (figureFile), and in iconsDir the browser edition's icons
// (appIconFiles).
// Throws ArtError for the first bad source.
std::vector<OutputFile> generateArt(const std::filesystem::path& sourcesDir,
                                    const std::filesystem::path& resDir,
                                    const std::filesystem::path& picturesDir,
                                    const std::filesystem::path& iconsDir);

// Writes the files, making their folders as needed. Throws ArtError naming a file that cannot be
// written.
void writeFiles(const std::vector<OutputFile>& files);

}  // namespace vg::art
