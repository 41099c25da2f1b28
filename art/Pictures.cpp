#include "Pictures.h"

#include "PixelFont.h"

#include <optional>
#include <string>

namespace vg::art {

namespace {

constexpr int sheetZoom = 2;
constexpr int labelZoom = 2;
constexpr int columnPitch = 140;  // wide enough for the longest name, "CHAR7BRIDGE"
constexpr int labelGap = 6;
constexpr int rowPitch = tileSize * sheetZoom + labelGap + glyphHeight * labelZoom + 16;
constexpr int margin = 12;
constexpr Rgb sheetBackground{36, 36, 44};
constexpr Rgb labelColour{224, 224, 224};

using SheetRow = std::vector<std::string>;  // an empty name leaves its place free

std::vector<SheetRow> sheetLayout() {
    std::vector<SheetRow> rows{
        {"GRASS", "TREE", "PATHH", "BRIDGE", "MOUNTAIN", "WATER"},
        {"GRASSSELECT", "TREEHLT", "PATHHHLT", "BRIDGEHLT"},
    };
    for (int k = 1; k <= figureCount; ++k) {
        const std::string c = "CHAR" + std::to_string(k);
        rows.push_back({c, c + "TREE", c + "PATH", c + "BRIDGE"});
        if (k <= playerFigures) {
            rows.back().push_back(c + "SELECT");
        }
    }
    return rows;
}

// The images that the nine terrain rules draw on a square, in order. Each rule is its own test,
// so a marked Tree, Path or Bridge square gets its plain tile and then its highlight over it.
std::vector<const char*> terrainImages(const Cell& cell) {
    const Terrain t = cell.terrain;
    const bool marked = cell.inRange == 1;
    std::vector<const char*> images;
    if (t == Terrain::Mountain) {
        images.push_back("MOUNTAIN");
    }
    if (t == Terrain::Tree) {
        images.push_back("TREE");
    }
    if (t == Terrain::Path) {
        images.push_back("PATHH");
    }
    if (t == Terrain::Water) {
        images.push_back("WATER");
    }
    if (t == Terrain::Bridge) {
        images.push_back("BRIDGE");
    }
    if (t == Terrain::Grass && marked) {
        images.push_back("GRASSSELECT");
    }
    if (t == Terrain::Tree && marked) {
        images.push_back("TREEHLT");
    }
    if (t == Terrain::Path && marked) {
        images.push_back("PATHHHLT");
    }
    if (t == Terrain::Bridge && marked) {
        images.push_back("BRIDGEHLT");
    }
    return images;
}

std::string unitImage(const BattleState& state, std::int32_t id) {
    const Unit& unit = state.unit(id);
    const int figure = id <= 6 ? id : 7;
    const std::string base = "CHAR" + std::to_string(figure);
    if (id <= playerFigures && id == state.currentUnit) {
        return base + "SELECT";
    }
    switch (state.board.cell(unit.x, unit.y).terrain) {
    case Terrain::Tree:
        return base + "TREE";
    case Terrain::Path:
        return base + "PATH";
    case Terrain::Bridge:
        return base + "BRIDGE";
    default:
        return base;
    }
}

}  // namespace

Image contactSheet(const TileSet& tiles) {
    const std::vector<SheetRow> layout = sheetLayout();
    std::size_t columns = 0;
    for (const SheetRow& row : layout) {
        columns = std::max(columns, row.size());
    }
    Image sheet(2 * margin + static_cast<int>(columns) * columnPitch,
                2 * margin + static_cast<int>(layout.size()) * rowPitch, sheetBackground);
    for (std::size_t r = 0; r < layout.size(); ++r) {
        for (std::size_t c = 0; c < layout[r].size(); ++c) {
            const std::string& name = layout[r][c];
            const int left = margin + static_cast<int>(c) * columnPitch;
            const int top = margin + static_cast<int>(r) * rowPitch;
            const int imageLeft = left + (columnPitch - tileSize * sheetZoom) / 2;
            paste(sheet, tiles.image(name), imageLeft, top, sheetZoom);
            drawText(sheet, name, left + (columnPitch - textWidth(name, labelZoom)) / 2,
                     top + tileSize * sheetZoom + labelGap, labelZoom, labelColour);
        }
    }
    return sheet;
}

Image boardPicture(const BattleState& state, const TileSet& tiles) {
    constexpr int side = Board::playSize * Board::squarePixels;
    // The game fills only its client area with the grass brush; the picture shows the whole
    // play area, so it fills all of it. The brush repeats from pixel (0, 0) as in the game.
    Image picture(side, side);
    const Image& grass = tiles.image("GRASS");
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            picture.at(x, y) = grass.at(x % tileSize, y % tileSize);
        }
    }
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            for (const char* name : terrainImages(state.board.cell(x, y))) {
                paste(picture, tiles.image(name), x * Board::squarePixels, y * Board::squarePixels);
            }
        }
    }
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const Unit& unit = state.unit(id);
        if (unit.alive()) {
            paste(picture, tiles.image(unitImage(state, id)), unit.anchorX - 40, unit.anchorY - 40);
        }
    }
    return picture;
}

}  // namespace vg::art
