/*
 * Makes the whole output in memory and writes it to disk as a separate step. generateArt loads the
 * tile set once and derives everything from it: the resource bitmaps, the pictures for people and
 * the icons. writeFiles stops at the first failure, and files it has written before that stay
 * written.
 */
#include "Generate.h"

#include "ArtError.h"
#include "Bmp.h"
#include "Figures.h"
#include "Icons.h"
#include "Pictures.h"
#include "Png.h"
#include "Scenario.h"
#include "TileArt.h"

#include <cctype>
#include <cstring>
#include <fstream>

namespace vg::art {

std::string figureFile(std::string_view unitName) {
    std::string file = "figure-";
    for (const char c : unitName) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold;
        // hence the unsigned char.
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return file + ".png";
}

std::vector<OutputFile> generateArt(const std::filesystem::path& sourcesDir,
                                    const std::filesystem::path& resDir,
                                    const std::filesystem::path& picturesDir,
                                    const std::filesystem::path& iconsDir) {
    const TileSet tiles = makeTileSet(sourcesDir);
    std::vector<OutputFile> files;
    for (const Tile& tile : tiles.tiles()) {
        files.push_back({resDir / (tile.name + ".bmp"), tile.bitsPerPixel == 24
                                                            ? encodeBmp24(tile.image)
                                                            : encodeBmp8(tile.image)});
    }
    // The scenario must be set up before the state is used: the board picture draws it, and the
    // figures' file names come from its units. Unit id and figure number are the same here, so
    // unit 1 names the crop of CHAR1.
    BattleState state;
    setUpScenario(state);
    files.push_back({picturesDir / contactSheetFile, encodePng(contactSheet(tiles))});
    files.push_back({picturesDir / boardPictureFile, encodePng(boardPicture(state, tiles))});
    for (std::int32_t id = 1; id <= playerFigures; ++id) {
        files.push_back(
            {picturesDir / figureFile(state.unit(id).name), encodePng(figureCrop(tiles, id))});
    }
    for (const AppIconFile& target : appIconFiles()) {
        files.push_back({iconsDir / target.file, encodePng(appIcon(tiles, target))});
    }
    return files;
}

void writeFiles(const std::vector<OutputFile>& files) {
    for (const OutputFile& file : files) {
        // With an error code the call does not throw its own exception, so the failure can become
        // an ArtError naming the folder. A folder that already exists is no error.
        std::error_code error;
        std::filesystem::create_directories(file.path.parent_path(), error);
        if (error) {
            throw ArtError(file.path.parent_path().string() +
                           ": cannot make the folder: " + error.message());
        }
        std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        // Closing flushes the buffered bytes, so a full disk may show only now. The one test after
        // it covers opening, writing and closing.
        out.close();
        if (!out) {
            throw ArtError(file.path.string() + ": cannot be written: " + std::strerror(errno));
        }
    }
}

}  // namespace vg::art
