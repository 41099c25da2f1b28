// Which image goes where: the terrain rules square by square, the unit images, and the whole
// ordered list of copies.
#include "BoardCopies.h"
#include "Fixture.h"
#include "Scenario.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace vg {
// Failures name the image and where it goes.
void PrintTo(const TileCopy& copy, std::ostream* out) {
    *out << nameOf(copy.image) << " at (" << copy.left << ", " << copy.top << ")";
}
}  // namespace vg

namespace vg::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Units that the case does not place are dead, so that the unit pass draws only those placed.
Fixture emptyBattle() {
    Fixture f;
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        f.unit(id).hp = 0;
    }
    return f;
}

struct TerrainCase {
    Terrain terrain;
    std::uint8_t inRange;
    std::vector<TileId> images;
};

class TerrainImages : public ::testing::TestWithParam<TerrainCase> {};

TEST_P(TerrainImages, FollowTheNineRulesInOrder) {
    Cell cell;
    cell.terrain = GetParam().terrain;
    cell.inRange = GetParam().inRange;
    EXPECT_EQ(terrainImages(cell), GetParam().images);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TerrainImages, ::testing::Values(
    TerrainCase{Terrain::Grass, 0, {}},
    TerrainCase{Terrain::Grass, 1, {TileId::GrassSelect}},
    TerrainCase{Terrain::Mountain, 0, {TileId::Mountain}},
    TerrainCase{Terrain::Mountain, 1, {TileId::Mountain}},   // a mark on a mountain is not shown
    TerrainCase{Terrain::Tree, 0, {TileId::Tree}},
    TerrainCase{Terrain::Tree, 1, {TileId::Tree, TileId::TreeHlt}},  // plain first, then the highlight
    TerrainCase{Terrain::Path, 0, {TileId::Pathh}},
    TerrainCase{Terrain::Path, 1, {TileId::Pathh, TileId::PathhHlt}},
    TerrainCase{Terrain::Water, 1, {TileId::Water}},
    TerrainCase{Terrain::Bridge, 0, {TileId::Bridge}},
    TerrainCase{Terrain::Bridge, 1, {TileId::Bridge, TileId::BridgeHlt}},
    TerrainCase{static_cast<Terrain>(6), 1, {}},   // a code outside the named ones: only the fill
    TerrainCase{static_cast<Terrain>(-1), 0, {}}));
// clang-format on

struct UnitCase {
    std::int32_t id;
    Terrain ground;
    std::int32_t current;
    TileId image;
};

class UnitImages : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitImages, FigureOnItsGroundOrItsMarker) {
    const UnitCase& c = GetParam();
    Fixture f = emptyBattle();
    f.terrain(3, 4, c.ground);
    f.place(c.id, 3, 4, c.id <= 5);
    f.state.currentUnit = c.current;
    EXPECT_EQ(unitImage(f.state, c.id), c.image) << "unit " << c.id;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, UnitImages, ::testing::Values(
    UnitCase{1, Terrain::Grass, 2, TileId::Char1},
    UnitCase{2, Terrain::Mountain, 1, TileId::Char2},
    UnitCase{3, Terrain::Water, 1, TileId::Char3},
    UnitCase{4, Terrain::Tree, 1, TileId::Char4Tree},
    UnitCase{5, Terrain::Path, 1, TileId::Char5Path},
    UnitCase{6, Terrain::Bridge, 1, TileId::Char6Bridge},
    UnitCase{7, Terrain::Grass, 1, TileId::Char7},        // units 7 to 13 share figure 7
    UnitCase{13, Terrain::Path, 1, TileId::Char7Path},
    UnitCase{10, Terrain::Tree, 1, TileId::Char7Tree},
    // The current player-side unit shows its marker on any ground...
    UnitCase{1, Terrain::Grass, 1, TileId::Char1Select},
    UnitCase{2, Terrain::Tree, 2, TileId::Char2Select},
    UnitCase{3, Terrain::Path, 3, TileId::Char3Select},
    UnitCase{5, Terrain::Bridge, 5, TileId::Char5Select},
    // ...a current computer-side unit has none.
    UnitCase{6, Terrain::Grass, 6, TileId::Char6},
    UnitCase{9, Terrain::Bridge, 9, TileId::Char7Bridge}));
// clang-format on

TEST(BoardCopies, TerrainColumnByColumnThenTheLivingUnitsInIdOrder) {
    Fixture f = emptyBattle();
    f.terrain(0, 1, Terrain::Tree);
    f.cell(0, 1).inRange = 1;
    f.terrain(1, 0, Terrain::Mountain);
    f.cell(1, 0).inRange = 1;
    f.cell(1, 2).inRange = 1;  // marked grass
    f.terrain(11, 11, Terrain::Path);
    f.place(6, 2, 2, false);
    f.place(3, 0, 1, true);  // on the marked tree
    f.place(8, 11, 11, false);
    f.place(9, 5, 5, false, {.hp = 0});  // dead: not drawn
    f.state.currentUnit = 3;

    EXPECT_THAT(
        boardCopies(f.state),
        ElementsAre(TileCopy{TileId::Tree, 0, 60}, TileCopy{TileId::TreeHlt, 0, 60},
                    TileCopy{TileId::Mountain, 60, 0}, TileCopy{TileId::GrassSelect, 60, 120},
                    TileCopy{TileId::Pathh, 660, 660}, TileCopy{TileId::Char3Select, 0, 60},
                    TileCopy{TileId::Char6, 120, 120}, TileCopy{TileId::Char7Path, 660, 660}));
}

TEST(BoardCopies, UnitsArePlacedFromTheirAnchorsEvenOutsideThePlayArea) {
    Fixture f = emptyBattle();
    f.place(7, 12, 3, false);  // pushed beyond the play area's last column
    f.place(2, 4, 4, true);
    f.unit(2).anchorX = 300;  // the picture follows the anchor, not the square
    EXPECT_THAT(boardCopies(f.state),
                ElementsAre(TileCopy{TileId::Char2, 260, 240}, TileCopy{TileId::Char7, 720, 180}));
}

TEST(BoardCopies, NothingBeyondThePlayAreaIsDrawnAsTerrain) {
    Fixture f = emptyBattle();
    f.terrain(12, 0, Terrain::Mountain);
    f.terrain(0, 12, Terrain::Tree);
    EXPECT_THAT(boardCopies(f.state), IsEmpty());
}

TEST(BoardCopies, TheFirstPictureOfTheBattle) {
    BattleState state;
    setUpScenario(state);
    const std::vector<TileCopy> copies = boardCopies(state);

    // The terrain pass: the 64 squares that are not grass and the two marked grass squares.
    ASSERT_EQ(copies.size(), 64u + 2u + 13u);
    const std::vector<TileCopy> units(copies.end() - 13, copies.end());
    EXPECT_THAT(units,
                ElementsAre(TileCopy{TileId::Char1Select, 0, 600}, TileCopy{TileId::Char2, 60, 600},
                            TileCopy{TileId::Char3, 120, 600}, TileCopy{TileId::Char4, 180, 600},
                            TileCopy{TileId::Char5, 240, 600}, TileCopy{TileId::Char6, 360, 0},
                            TileCopy{TileId::Char7, 480, 0}, TileCopy{TileId::Char7, 540, 0},
                            TileCopy{TileId::Char7, 600, 0}, TileCopy{TileId::Char7, 480, 60},
                            TileCopy{TileId::Char7, 540, 60}, TileCopy{TileId::Char7, 420, 0},
                            TileCopy{TileId::Char7Path, 480, 120}));
    // Both first marks, and every terrain copy in column-major order.
    EXPECT_NE(std::find(copies.begin(), copies.end(), TileCopy{TileId::GrassSelect, 0, 540}),
              copies.end());
    EXPECT_NE(std::find(copies.begin(), copies.end(), TileCopy{TileId::GrassSelect, 60, 540}),
              copies.end());
    EXPECT_TRUE(std::is_sorted(copies.begin(), copies.end() - 13, [](auto& a, auto& b) {
        return a.left != b.left ? a.left < b.left : a.top < b.top;
    }));
}

}  // namespace
}  // namespace vg::test
