#include "Generate.h"

#include "ArtError.h"
#include "Bmp.h"
#include "Pictures.h"
#include "Png.h"
#include "Scenario.h"
#include "TileArt.h"

#include <cstring>
#include <fstream>

namespace vg::art {

std::vector<OutputFile> generateArt(const std::filesystem::path& sourcesDir,
                                    const std::filesystem::path& resDir,
                                    const std::filesystem::path& picturesDir) {
    const TileSet tiles = makeTileSet(sourcesDir);
    std::vector<OutputFile> files;
    for (const Tile& tile : tiles.tiles()) {
        files.push_back({resDir / (tile.name + ".bmp"), tile.bitsPerPixel == 24
                                                            ? encodeBmp24(tile.image)
                                                            : encodeBmp8(tile.image)});
    }
    BattleState state;
    setUpScenario(state);
    files.push_back({picturesDir / contactSheetFile, encodePng(contactSheet(tiles))});
    files.push_back({picturesDir / boardPictureFile, encodePng(boardPicture(state, tiles))});
    return files;
}

void writeFiles(const std::vector<OutputFile>& files) {
    for (const OutputFile& file : files) {
        std::error_code error;
        std::filesystem::create_directories(file.path.parent_path(), error);
        if (error) {
            throw ArtError(file.path.parent_path().string() +
                           ": cannot make the folder: " + error.message());
        }
        std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        out.close();
        if (!out) {
            throw ArtError(file.path.string() + ": cannot be written: " + std::strerror(errno));
        }
    }
}

}  // namespace vg::art
