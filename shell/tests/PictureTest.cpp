// The picture in the back buffer, pixel for pixel against the tile images themselves.
#include "BattleApp.h"
#include "SetUpSquares.h"
#include "ShellFixture.h"

#include <gmock/gmock.h>

#include <span>

namespace shelltest {
namespace {

using vg::test::SquareImage;

class PictureTest : public FrameTest {
protected:
    void expectSquares(std::span<const SquareImage> squares) {
        const Snapshot now = picture();
        for (const SquareImage& square : squares) {
            EXPECT_TRUE(squareShows(now, square.x, square.y, square.image));
        }
    }
    void expectSquares(std::initializer_list<SquareImage> squares) {
        expectSquares(std::span(squares.begin(), squares.size()));
    }
};

TEST_F(PictureTest, FirstPictureShowsTheBattleAsSetUp) {
    expectSquares(vg::test::setUpSquares);
}

TEST_F(PictureTest, MarksShowOnGrassTreePathAndBridgeOnlyAndUnknownTerrainShowsTheFill) {
    for (const auto& [x, y] : {std::pair{5, 0}, {4, 3}, {3, 2}, {2, 5}, {0, 0}, {0, 5}}) {
        state.board.cell(x, y).inRange = 1;
    }
    state.board.cell(7, 3).terrain = static_cast<vg::Terrain>(9);
    state.board.cell(7, 3).inRange = 1;
    frame->redraw();

    expectSquares({
        {5, 0, "GRASSSELECT"},
        {4, 3, "TREEHLT"},  // each rule on its own: the plain image, then the highlight over it
        {3, 2, "PATHHHLT"},
        {2, 5, "BRIDGEHLT"},
        {0, 0, "MOUNTAIN"},  // a mark on Mountain or Water does not show
        {0, 5, "WATER"},
        {7, 3, "GRASS"},  // no rule for it: the fill
    });
}

TEST_F(PictureTest, UnitsShowTheirGroundExceptTheCurrentPlayerUnitWhichShowsItsMarker) {
    moveUnit(state, 1, 4, 3);            // the current unit, on Tree
    moveUnit(state, 2, 4, 7);            // Tree
    moveUnit(state, 3, 6, 5);            // Bridge
    moveUnit(state, 4, 5, 7);            // Path
    moveUnit(state, 5, 0, 0);            // Mountain
    moveUnit(state, 6, 3, 2);            // Path
    moveUnit(state, 9, 2, 5);            // Bridge
    state.board.cell(4, 7).inRange = 1;  // the unit hides the mark of its square
    frame->redraw();

    expectSquares({
        {4, 3, "CHAR1SELECT"},
        {4, 7, "CHAR2TREE"},
        {6, 5, "CHAR3BRIDGE"},
        {5, 7, "CHAR4PATH"},
        {0, 0, "CHAR5"},
        {3, 2, "CHAR6PATH"},
        {2, 5, "CHAR7BRIDGE"},
    });

    // During the computer's turns no unit wears the marker.
    state.currentUnit = 6;
    frame->redraw();
    expectSquares({{4, 3, "CHAR1TREE"}, {3, 2, "CHAR6PATH"}});
}

TEST_F(PictureTest, DeadUnitIsNoLongerDrawn) {
    killUnit(state, 2);
    killUnit(state, 13);
    frame->redraw();
    expectSquares({{1, 10, "GRASS"}, {8, 2, "PATHH"}});
}

// The desktop may minimise the window while a command's box is open (showing the desktop does),
// and the command then ends with its redraw while the window is minimised, with an empty client
// area. Restored, the window must show the battle as it is, not the units where they stood.
TEST_F(PictureTest, RedrawnWhileMinimisedShowsTheBattleAsItIsOnceRestored) {
    ShowWindow(window, SW_SHOWNOACTIVATE);
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    moveUnit(state, 1, 0, 9);
    killUnit(state, 2);
    frame->redraw();
    ShowWindow(window, SW_RESTORE);
    platform::test::pumpMessages();

    expectSquares(
        {{0, 10, "GRASS"}, {1, 10, "GRASS"}, {0, 9, "CHAR1SELECT"}, {1, 9, "GRASSSELECT"}});
}

// Every later picture reaches the screen too, not only the back buffer: what the window itself
// shows after each press, read from its own device context.
TEST_F(PictureTest, TheWindowShowsThePictureOfEachPress) {
    const auto shownInWindow = [&] {
        const RECT client = frame->clientRect();
        HDC windowDC = GetDC(window);
        const Snapshot shown{windowDC, client.right, client.bottom};
        ReleaseDC(window, windowDC);
        return shown;
    };
    ShowWindow(window, SW_SHOWNOACTIVATE);
    platform::test::pumpMessages();
    ASSERT_TRUE(squareShows(shownInWindow(), 0, 10, "CHAR1SELECT"));

    struct Press {
        std::int32_t x, y;  // the square pressed
        std::vector<SquareImage> shown;
    };
    const Press presses[] = {
        {0, 9, {{0, 9, "CHAR1"}, {0, 10, "GRASSSELECT"}, {1, 10, "CHAR2SELECT"}}},  // Ulmi's turn
        {1, 9, {{1, 9, "CHAR2"}, {1, 10, "GRASSSELECT"}, {2, 10, "CHAR3SELECT"}}},  // Vashel's
    };
    for (const Press& press : presses) {
        post(WM_LBUTTONDOWN, MK_LBUTTON, squareCentre(press.x, press.y));
        const Snapshot shown = shownInWindow();
        for (const SquareImage& square : press.shown) {
            EXPECT_TRUE(squareShows(shown, square.x, square.y, square.image))
                << "after the press on (" << press.x << ", " << press.y << ")";
        }
    }
}

// Shown by InitInstance, the window has had its first paint, which copied the back buffer.
TEST(Paint, CopiesTheBackBufferToTheWindow) {
    vg::BattleState state;
    BattleApp app{state};
    app.showCommand = SW_SHOWNOACTIVATE;
    ASSERT_TRUE(app.InitInstance());
    auto& frame = static_cast<BattleFrame&>(*app.mainWindow);
    HWND window = frame.handle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "UpdateWindow painted at once";

    HDC windowDC = GetDC(window);
    const Snapshot shown{windowDC, 600, 600};
    ReleaseDC(window, windowDC);
    EXPECT_TRUE(squareShows(shown, 0, 9, "GRASSSELECT"));
    EXPECT_TRUE(squareShows(shown, 4, 3, "TREE"));
    DestroyWindow(window);
}

}  // namespace
}  // namespace shelltest
