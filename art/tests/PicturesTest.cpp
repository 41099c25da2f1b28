// The board picture follows the game's drawing rules; the contact sheet shows every tile.
#include "Pictures.h"
#include "Committed.h"
#include "Scenario.h"
#include "SetUpSquares.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>

namespace vg::art::test {
namespace {

// Compares pictures pixel by pixel with the tiles they should be built from. The board tests set
// up a BattleState, draw it with boardPicture and name the tile expected on chosen squares, which
// squareShows then checks. The drawing rules test keeps changing one state, so its last
// expectations rest on the earlier moves. The contact sheet test assumes no layout and searches
// the sheet for each tile.
constexpr int side = tileSize;

const TileSet& tiles() {
    static const TileSet set = makeTileSet(sourcesDir());
    return set;
}

// x and y count board squares, not pixels: with 60-pixel tiles, square (2, 5) starts at pixel
// (120, 300).
bool squareShows(const Image& picture, int x, int y, const Image& tile) {
    for (int dy = 0; dy < side; ++dy) {
        for (int dx = 0; dx < side; ++dx) {
            if (picture.at(x * side + dx, y * side + dy) != tile.at(dx, dy)) {
                return false;
            }
        }
    }
    return true;
}

using vg::test::SquareImage;

void expectSquares(const BattleState& state, std::span<const SquareImage> squares) {
    const Image picture = boardPicture(state, tiles());
    // The size is asserted before any square is read, so squares 0 to 11 lie inside the picture.
    ASSERT_EQ(picture.width(), 12 * side);
    ASSERT_EQ(picture.height(), 12 * side);
    for (const SquareImage& s : squares) {
        EXPECT_TRUE(squareShows(picture, s.x, s.y, tiles().image(s.image)))
            << "square (" << s.x << ", " << s.y << ") should show " << s.image;
    }
}
// Lets a test write its squares in braces. The span only views the list, which lives until the
// call ends.
void expectSquares(const BattleState& state, std::initializer_list<SquareImage> squares) {
    expectSquares(state, std::span(squares.begin(), squares.size()));
}

TEST(BoardPicture, FirstPictureOfTheBattle) {
    BattleState state;
    setUpScenario(state);
    expectSquares(state, vg::test::setUpSquares);
    expectSquares(state, {{11, 11, "GRASS"}});  // the corner, which the window does not show
}

TEST(BoardPicture, MarksDeathsAndTheCurrentUnitFollowTheDrawingRules) {
    BattleState state;
    setUpScenario(state);
    // Each of the five squares has its own terrain. The expectations below show the mark on Tree,
    // Path and Bridge, while Water and Mountain keep their plain tiles.
    for (const auto& [x, y] : {std::pair{4, 3}, {3, 2}, {2, 5}, {0, 5}, {0, 0}}) {
        state.board.cell(x, y).inRange = 1;  // a Tree, Path, Bridge, Water and Mountain square
    }
    state.currentUnit = 3;
    moveUnit(state, state.unit(3), 5,
             3);  // onto a Tree square, current: its marker wins over the terrain
    // Unit 4 is not the current one, so its terrain version is expected, not a SELECT tile.
    moveUnit(state, state.unit(4), 6, 5);  // onto the other bridge
    moveUnit(state, state.unit(5), 4, 2);  // onto a marked Path square: the unit hides the mark
    state.board.cell(4, 2).inRange = 1;
    state.unit(2).hp = 0;
    expectSquares(state, {
                             {4, 3, "TREEHLT"},
                             {3, 2, "PATHHHLT"},
                             {2, 5, "BRIDGEHLT"},
                             {0, 5, "WATER"},
                             {0, 0, "MOUNTAIN"},
                             {5, 3, "CHAR3SELECT"},
                             {6, 5, "CHAR4BRIDGE"},
                             {4, 2, "CHAR5PATH"},
                             {1, 10, "GRASS"},
                             {0, 10, "CHAR1"},
                             {0, 9, "GRASSSELECT"},
                         });

    // Nothing moves here: changing currentUnit from 3 to 8 alone turns (5, 3) from CHAR3SELECT
    // into CHAR3TREE.
    state.currentUnit = 8;  // a computer-side turn shows no marker
    expectSquares(state, {{5, 3, "CHAR3TREE"}, {9, 0, "CHAR7"}});
}

TEST(ContactSheet, ShowsEveryTileOnceAtTwiceItsSize) {
    const Image sheet = contactSheet(tiles());
    auto shownAt = [&](const Image& tile, int left, int top) {
        for (int y = 0; y < side * 2; ++y) {
            for (int x = 0; x < side * 2; ++x) {
                // Halving with integer division maps each 2 x 2 block of the sheet to one tile
                // pixel: x of 0 and 1 both read column 0.
                if (sheet.at(left + x, top + y) != tile.at(x / 2, y / 2)) {
                    return false;
                }
            }
        }
        return true;
    };
    std::set<std::pair<int, int>> places;
    for (const Tile& tile : tiles().tiles()) {
        int found = 0;
        // Tries every pixel offset at which a doubled tile fits. The search stays affordable
        // because shownAt gives up at the first pixel that differs.
        for (int top = 0; top + side * 2 <= sheet.height(); ++top) {
            for (int left = 0; left + side * 2 <= sheet.width(); ++left) {
                if (shownAt(tile.image, left, top)) {
                    ++found;
                    places.insert({left, top});
                }
            }
        }
        // Two tiles with identical pixels would each be found twice, so this also requires the
        // tiles to differ from one another.
        EXPECT_EQ(found, 1) << tile.name;
    }
    EXPECT_EQ(places.size(), tiles().tiles().size());
}

}  // namespace
}  // namespace vg::art::test
