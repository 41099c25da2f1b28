// The board picture follows the game's drawing rules; the contact sheet shows every tile.
#include "Pictures.h"
#include "Committed.h"
#include "Scenario.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vg::art::test {
namespace {

constexpr int side = tileSize;

const TileSet& tiles() {
    static const TileSet set = makeTileSet(sourcesDir());
    return set;
}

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

struct Square {
    int x, y;
    const char* image;
};

void expectSquares(const BattleState& state, std::initializer_list<Square> squares) {
    const Image picture = boardPicture(state, tiles());
    ASSERT_EQ(picture.width(), 12 * side);
    ASSERT_EQ(picture.height(), 12 * side);
    for (const Square& s : squares) {
        EXPECT_TRUE(squareShows(picture, s.x, s.y, tiles().image(s.image)))
            << "square (" << s.x << ", " << s.y << ") should show " << s.image;
    }
}

void moveUnit(BattleState& state, std::int32_t id, std::int32_t x, std::int32_t y) {
    Unit& unit = state.unit(id);
    state.board.cell(unit.x, unit.y).occupant = 0;
    unit.x = x;
    unit.y = y;
    unit.anchorX = anchorOf(x);
    unit.anchorY = anchorOf(y);
    state.board.cell(x, y).occupant = id;
}

TEST(BoardPicture, FirstPictureOfTheBattle) {
    BattleState state;
    setUpScenario(state);
    expectSquares(state, {
                             {0, 10, "CHAR1SELECT"},
                             {1, 10, "CHAR2"},
                             {4, 10, "CHAR5"},
                             {0, 9, "GRASSSELECT"},
                             {1, 9, "GRASSSELECT"},
                             {2, 9, "GRASS"},
                             {8, 2, "CHAR7PATH"},
                             {6, 0, "CHAR6"},
                             {7, 0, "CHAR7"},
                             {9, 1, "CHAR7"},
                             {0, 0, "MOUNTAIN"},
                             {4, 3, "TREE"},
                             {3, 2, "PATHH"},
                             {0, 5, "WATER"},
                             {2, 5, "BRIDGE"},
                             {11, 11, "GRASS"},
                         });
}

TEST(BoardPicture, MarksDeathsAndTheCurrentUnitFollowTheDrawingRules) {
    BattleState state;
    setUpScenario(state);
    for (const auto& [x, y] : {std::pair{4, 3}, {3, 2}, {2, 5}, {0, 5}, {0, 0}}) {
        state.board.cell(x, y).inRange = 1;  // a Tree, Path, Bridge, Water and Mountain square
    }
    state.currentUnit = 3;
    moveUnit(state, 3, 5, 3);  // onto a Tree square, current: its marker wins over the terrain
    moveUnit(state, 4, 6, 5);  // onto the other bridge
    moveUnit(state, 5, 4, 2);  // onto a marked Path square: the unit hides the mark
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

    state.currentUnit = 8;  // a computer-side turn shows no marker
    expectSquares(state, {{5, 3, "CHAR3TREE"}, {9, 0, "CHAR7"}});
}

TEST(ContactSheet, ShowsEveryTileOnceAtTwiceItsSize) {
    const Image sheet = contactSheet(tiles());
    auto shownAt = [&](const Image& tile, int left, int top) {
        for (int y = 0; y < side * 2; ++y) {
            for (int x = 0; x < side * 2; ++x) {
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
        for (int top = 0; top + side * 2 <= sheet.height(); ++top) {
            for (int left = 0; left + side * 2 <= sheet.width(); ++left) {
                if (shownAt(tile.image, left, top)) {
                    ++found;
                    places.insert({left, top});
                }
            }
        }
        EXPECT_EQ(found, 1) << tile.name;
    }
    EXPECT_EQ(places.size(), tiles().tiles().size());
}

}  // namespace
}  // namespace vg::art::test
