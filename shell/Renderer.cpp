// The picture of the battle: terrain, range marks, units and the current-unit marker, drawn whole
// into the back buffer by drawBoard and copied to the window by OnPaint.
#include "BattleFrame.h"

std::int32_t BattleFrame::screenWidth = 0;
std::int32_t BattleFrame::screenHeight = 0;

namespace {

// Each copy asks for more than a tile's 60 x 60: GDI limits it to the bitmap selected into the
// source, so only the image's own pixels land (what the picture tests check), and the rest of the
// requested rectangle keeps what it had.
constexpr std::int32_t copyRequest = 80;

// The unit's picture is placed from its anchor, the square's top-left pixel plus this.
constexpr std::int32_t anchorOffset = 40;

constexpr std::int32_t lastPlayerId = 5;  // only player-side figures have a SELECT image

// The terrain pass: each rule is tested on its own, in this order, and each that holds draws its
// image, so a marked Tree, Path or Bridge square gets its plain image and then the highlight.
struct TerrainRule {
    vg::Terrain terrain;
    bool needsMark;  // the square's inRange must be 1
    TileArt image;
};
constexpr TerrainRule terrainRules[] = {
    {vg::Terrain::Mountain, false, TileArt::Mountain},
    {vg::Terrain::Tree, false, TileArt::Tree},
    {vg::Terrain::Path, false, TileArt::Pathh},
    {vg::Terrain::Water, false, TileArt::Water},
    {vg::Terrain::Bridge, false, TileArt::Bridge},
    {vg::Terrain::Grass, true, TileArt::GrassSelect},
    {vg::Terrain::Tree, true, TileArt::TreeHlt},
    {vg::Terrain::Path, true, TileArt::PathhHlt},
    {vg::Terrain::Bridge, true, TileArt::BridgeHlt},
};

}  // namespace

void BattleFrame::loadArt() {
    for (std::size_t i = 0; i < tileArtCount; ++i) {
        tiles[i] = platform::Bitmap::load(tileArtNames[i]);
    }
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);

    platform::ClientDC client{handle()};
    // Each tile stays selected in a device context of its own, so that drawing one is its copy
    // alone: under Wine a bitmap's selection re-initialises the context (its pen, brush, font,
    // palette and clipping) and cost more than the copy it prepared.
    for (std::size_t i = 0; i < tileArtCount; ++i) {
        tileSurfaces[i] = platform::MemoryDC{client};
        tileSurfaces[i].select(tiles[i]);
    }
    backBuffer = platform::MemoryDC{client};
    backBitmap = platform::Bitmap::compatibleWith(client.handle(), screenWidth, screenHeight);
    backBuffer.select(backBitmap);
    whiteBrush = platform::Brush::stock(WHITE_BRUSH);
    backBuffer.select(whiteBrush);
    backBuffer.patBlt(0, 0, screenWidth, screenHeight, PATCOPY);
}

void BattleFrame::drawBoard() {
    if (handle() == nullptr) {
        return;  // closed under a running command: nothing to show the picture in
    }
    // Repeats from the back buffer's origin every 60 pixels, so it lines up with the squares:
    // every square that gets no image below looks exactly like GRASS.
    const platform::Brush grassBrush = platform::Brush::pattern(tile(TileArt::Grass));
    backBuffer.fillRect(clientRect(), grassBrush);
    drawTerrain();
    drawUnits();
    invalidate(true);  // the erase handler erases nothing: the next paint just copies
}  // grassBrush is released here

void BattleFrame::drawTerrain() {
    for (std::int32_t x = 0; x < vg::Board::playSize; ++x) {
        for (std::int32_t y = 0; y < vg::Board::playSize; ++y) {
            const vg::Cell& cell = state.board.cell(x, y);
            for (const TerrainRule& rule : terrainRules) {
                if (cell.terrain == rule.terrain && (!rule.needsMark || cell.inRange == 1)) {
                    drawTile(rule.image, x * vg::Board::squarePixels, y * vg::Board::squarePixels);
                }
            }
        }
    }
}

void BattleFrame::drawUnits() {
    for (std::int32_t id = 1; id <= vg::UnitTable::lastId; ++id) {
        const vg::Unit& unit = state.unit(id);
        const std::int32_t figure = id <= 6 ? id : 7;  // units 7 to 13 share one figure

        TileArt image = figureImage(TileArt::Char1, figure);
        const vg::Terrain terrain = state.board.cell(unit.x, unit.y).terrain;
        if (terrain == vg::Terrain::Tree) {
            image = figureImage(TileArt::Char1Tree, figure);
        } else if (terrain == vg::Terrain::Path) {
            image = figureImage(TileArt::Char1Path, figure);
        } else if (terrain == vg::Terrain::Bridge) {
            image = figureImage(TileArt::Char1Bridge, figure);
        }
        if (id <= lastPlayerId && id == state.currentUnit) {
            image = figureImage(TileArt::Char1Select, figure);
        }
        if (unit.hp > 0) {
            drawTile(image, unit.anchorX - anchorOffset, unit.anchorY - anchorOffset);
        }
    }
}

void BattleFrame::drawTile(TileArt art, std::int32_t left, std::int32_t top) {
    backBuffer.copyFrom(tileSurfaces[static_cast<std::size_t>(art)], left, top, copyRequest,
                        copyRequest);
}

void BattleFrame::OnPaint() {
    const platform::PaintDC dc{handle()};
    dc.copyFrom(backBuffer, 0, 0, screenWidth, screenHeight);
}
