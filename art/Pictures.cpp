/*
 * Composes the contact sheet and the board picture from the finished tiles. The sheet is driven by
 * a table of tile names: each name gives both the tile to paste and the label beneath it, and its
 * place in the table gives the position. The board is left to composeBoard, with conversions to
 * and from RGBA around it.
 */
#include "Pictures.h"

#include "Compositor.h"
#include "PixelFont.h"

#include <string>

namespace vg::art {

namespace {

constexpr int sheetZoom = 2;
constexpr int labelZoom = 2;
constexpr int columnPitch = 140;  // wide enough for the longest name, "CHAR7BRIDGE"
constexpr int labelGap = 6;
// Tile, gap, label and 16 free pixels: with 60-pixel tiles that is 120 + 6 + 14 + 16 = 156.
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
    // The names are put together here and looked up in the tile set, so they must match its names
    // exactly. Player figures get a fifth tile, their marker.
    for (int k = 1; k <= figureCount; ++k) {
        const std::string c = "CHAR" + std::to_string(k);
        rows.push_back({c, c + "TREE", c + "PATH", c + "BRIDGE"});
        if (k <= playerFigures) {
            rows.back().push_back(c + "SELECT");
        }
    }
    return rows;
}

}  // namespace

Image contactSheet(const TileSet& tiles) {
    const std::vector<SheetRow> layout = sheetLayout();
    std::size_t columns = 0;
    // The longest row sets the sheet's width; shorter ones leave background at their right.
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
            // Tile and label are centred separately in the column: a 60-pixel tile, drawn 120
            // wide, starts (140 - 120) / 2 = 10 pixels in.
            const int imageLeft = left + (columnPitch - tileSize * sheetZoom) / 2;
            paste(sheet, tiles.image(name), imageLeft, top, sheetZoom);
            drawText(sheet, name, left + (columnPitch - textWidth(name, labelZoom)) / 2,
                     top + tileSize * sheetZoom + labelGap, labelZoom, labelColour);
        }
    }
    return sheet;
}

Image boardPicture(const BattleState& state, const TileSet& tiles) {
    TileImages images;
    // composeBoard gets the images without their names, so image i must be the tile called
    // tileNames[i].
    for (std::size_t i = 0; i < tileCount; ++i) {
        images[i] = toRgba(tiles.image(tileNames[i]));
    }
    // The game fills only its client area with the grass brush; the picture shows the whole
    // play area, so it fills all of it.
    RgbaImage picture;
    composeBoard(state, images, picture);
    return fromRgba(picture);
}

}  // namespace vg::art
