#include "BoardCopies.h"

namespace vg {

namespace {

constexpr std::int32_t lastPlayerId = 5;    // only player-side figures have a marker image
constexpr std::int32_t sharedFigureId = 7;  // units 7 to 13 share one figure

// Each rule is tested on its own, in this order, and each that holds draws its image.
struct TerrainRule {
    Terrain terrain;
    bool needsMark;  // the square's inRange must be 1
    TileId image;
};
constexpr TerrainRule terrainRules[] = {
    {Terrain::Mountain, false, TileId::Mountain}, {Terrain::Tree, false, TileId::Tree},
    {Terrain::Path, false, TileId::Pathh},        {Terrain::Water, false, TileId::Water},
    {Terrain::Bridge, false, TileId::Bridge},     {Terrain::Grass, true, TileId::GrassSelect},
    {Terrain::Tree, true, TileId::TreeHlt},       {Terrain::Path, true, TileId::PathhHlt},
    {Terrain::Bridge, true, TileId::BridgeHlt},
};

template <typename Draw> void forEachTerrainImage(const Cell& cell, Draw draw) {
    for (const TerrainRule& rule : terrainRules) {
        if (cell.terrain == rule.terrain && (!rule.needsMark || cell.inRange == 1)) {
            draw(rule.image);
        }
    }
}

}  // namespace

std::vector<TileId> terrainImages(const Cell& cell) {
    std::vector<TileId> images;
    forEachTerrainImage(cell, [&](TileId image) { images.push_back(image); });
    return images;
}

TileId unitImage(const BattleState& state, std::int32_t id) {
    const Unit& unit = state.unit(id);
    const std::int32_t figure = id < sharedFigureId ? id : sharedFigureId;
    if (id <= lastPlayerId && id == state.currentUnit) {
        return figureImage(TileId::Char1Select, figure);
    }
    // Push Back can only move a unit within the board's storage; a unit that was never placed
    // stands nowhere and has no ground of its own.
    const Terrain ground =
        Board::contains(unit.x, unit.y) ? state.board.cell(unit.x, unit.y).terrain : Terrain::Grass;
    switch (ground) {
    case Terrain::Tree:
        return figureImage(TileId::Char1Tree, figure);
    case Terrain::Path:
        return figureImage(TileId::Char1Path, figure);
    case Terrain::Bridge:
        return figureImage(TileId::Char1Bridge, figure);
    default:
        return figureImage(TileId::Char1, figure);
    }
}

std::vector<TileCopy> boardCopies(const BattleState& state) {
    std::vector<TileCopy> copies;
    // At most two images a square (plain and highlight) and one a unit.
    copies.reserve(2 * Board::playSize * Board::playSize + UnitTable::lastId);
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            forEachTerrainImage(state.board.cell(x, y), [&](TileId image) {
                copies.push_back({image, x * Board::squarePixels, y * Board::squarePixels});
            });
        }
    }
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const Unit& unit = state.unit(id);
        if (unit.hp > 0) {
            copies.push_back({unitImage(state, id), unit.anchorX - Board::anchorOffset,
                              unit.anchorY - Board::anchorOffset});
        }
    }
    return copies;
}

}  // namespace vg
