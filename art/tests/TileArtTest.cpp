// How makeTileSet composes the tiles, shown on tiny sources whose every pixel is known.
#include "TileArt.h"
#include "ArtError.h"
#include "TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vg::art::test {
namespace {

using ::testing::HasSubstr;

// Builds tile sets from tiny source files in a TempDir, so that expected pixels can be read off
// the source text. The TinySources fixture writes a complete valid set before each test; a test
// may then replace or remove a file before it calls makeTileSet. Bad sources must end in an
// ArtError whose text names the file or folder. These colours repeat those in the fixture's
// sources, so the two must change together.
constexpr Rgb grass{10, 20, 30};
constexpr Rgb marble{120, 20, 10};
constexpr Rgb mound{1, 1, 1};
constexpr Rgb water{0, 0, 200};
constexpr Rgb bridge{150, 100, 50};
constexpr Rgb figure{5, 5, 5};

// Whole tiles drawn as one art pixel of 60 x 60, quarter tiles as art pixels of 30 x 30.
class TinySources : public ::testing::Test {
protected:
    TinySources() {
        // The scale is the side of an art pixel in tile pixels: one letter at scale 60 fills the
        // tile, while scale 30 needs a 2 x 2 grid. A '.' is a transparent art pixel.
        dir.write("grass.txt", "scale 60\ncolour g 10 20 30\ngrid\ng\n");
        dir.write("select.txt", "scale 60\ncolour r 120 20 10\ngrid\nr\n");
        dir.write("mountain.txt", "scale 60\ncolour m 1 1 1\ngrid\nm\n");
        dir.write("tree.txt", "scale 30\ncolour t 0 90 0\ngrid\nt.\n..\n");
        dir.write("path.txt", "scale 30\ncolour p 200 180 120\ngrid\n..\npp\n");
        // Water fills the bottom half, the bridge the left half of the top; the top right keeps
        // the grass that WATER shows there.
        dir.write("water.txt", "scale 30\ncolour w 0 0 200\ngrid\n..\nww\n");
        dir.write("bridge.txt", "scale 30\ncolour b 150 100 50\ngrid\nb.\n..\n");
        for (int k = 1; k <= 7; ++k) {
            // Two letters at scale 2 make a figure of 4 x 2 pixels, small enough to leave the
            // tile's corners to the background.
            dir.write("char" + std::to_string(k) + ".txt", "scale 2\ncolour k 5 5 5\ngrid\nkk\n");
        }
    }

    // Overwrites one source and returns the resulting message. When nothing is thrown, the text
    // "no error" makes the caller's matcher fail readably. Exceptions of other types pass through
    // and fail the test.
    std::string errorFrom(const std::string& file, const std::string& text) {
        dir.write(file, text);
        try {
            makeTileSet(dir.path());
        } catch (const ArtError& error) {
            return error.what();
        }
        return "no error";
    }

    TempDir dir;
};

TEST_F(TinySources, BridgeLiesOverWaterWhichLiesOverGrass) {
    const TileSet tiles = makeTileSet(dir.path());
    const Image& image = tiles.image("BRIDGE");
    // The four points lie in different 30 x 30 quarters. Bridge covers the top left only; the top
    // right is transparent in both drawings and shows grass; the bottom half is water seen through
    // the bridge's dots.
    EXPECT_EQ(image.at(10, 10), bridge);
    EXPECT_EQ(image.at(50, 10), grass);
    EXPECT_EQ(image.at(10, 50), water);
    EXPECT_EQ(image.at(50, 50), water);
    EXPECT_EQ(tiles.image("MOUNTAIN").at(59, 59), mound);
}

TEST_F(TinySources, EveryTileIsWholeAndOnlyTheSelectTilesAreTrueColour) {
    const TileSet tiles = makeTileSet(dir.path());
    ASSERT_EQ(tiles.tiles().size(), 43u);
    for (const Tile& tile : tiles.tiles()) {
        SCOPED_TRACE(tile.name);
        EXPECT_EQ(tile.image.width(), tileSize);
        EXPECT_EQ(tile.image.height(), tileSize);
        // GRASSSELECT also ends with SELECT but is an 8-bit tile, so the CHAR prefix is needed as
        // well.
        const bool select = tile.name.starts_with("CHAR") && tile.name.ends_with("SELECT");
        EXPECT_EQ(tile.bitsPerPixel, select ? 24 : 8);
    }
    // The corner lies outside the small centred figure, so it must show the marble and not grass.
    EXPECT_EQ(tiles.image("CHAR3SELECT").at(0, 0), marble);
}

TEST_F(TinySources, FigureIsCentredByItsOpaquePixelsOnTheArtPixelGrid) {
    // A figure starts at half the free space, rounded down to a multiple of the scale. At scale 2,
    // a width of 4 gives (60 - 4) / 2 = 28. The last case is 2 pixels high, so its top of 29 snaps
    // down to 28.
    struct Case {
        const char* grid;
        int left, top;  // where the figure's first opaque pixel lands
    } cases[] = {
        {"kk\nkk\n", 28, 28},                  // 4 x 4 pixels: exactly centred
        {"....\n.kk.\n.kk.\n....\n", 28, 28},  // transparent margins do not count
        {"kkk\n", 26, 28},                     // 6 pixels wide: 27 snaps down to 26
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        dir.write("char2.txt", std::string("scale 2\ncolour k 5 5 5\ngrid\n") + c.grid);
        const TileSet tiles = makeTileSet(dir.path());
        const Image& image = tiles.image("CHAR2");
        EXPECT_EQ(image.at(c.left, c.top), figure);
        // Grass just left of and above the point proves it is the figure's first pixel and not one
        // further inside.
        EXPECT_EQ(image.at(c.left - 1, c.top), grass);
        EXPECT_EQ(image.at(c.left, c.top - 1), grass);
    }
}

struct BadTile {
    const char* label;
    const char* file;
    const char* text;
    const char* message;  // follows the file's path in the error
};

// Each case starts from the fixture's valid set, so the replaced file is the only thing wrong with
// it.
class TinySourcesReject : public TinySources, public ::testing::WithParamInterface<BadTile> {};

TEST_P(TinySourcesReject, NamingTheFile) {
    // The file name and message are matched as one piece, which proves they stand together. The
    // temporary folder in front of them is left open.
    EXPECT_THAT(errorFrom(GetParam().file, GetParam().text),
                HasSubstr(std::string(GetParam().file) + GetParam().message));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, TinySourcesReject, ::testing::Values(
    BadTile{"holeInGrass", "grass.txt", "scale 30\ncolour g 1 1 1\ngrid\ngg\ng.\n",
            ":5: this picture must be opaque, but column 2 is '.'"},
    BadTile{"holeInMarble", "select.txt", "scale 60\ncolour r 1 1 1\ngrid\n.\n",
            ":4: this picture must be opaque, but column 1 is '.'"},
    BadTile{"waterTooSmall", "water.txt", "scale 2\ncolour w 1 1 1\ngrid\nww\n",
            ": the grid is 2 x 1 art pixels at scale 2, which is not the whole 60 x 60 tile"},
    BadTile{"bridgeTooLarge", "bridge.txt", "scale 31\ncolour b 1 1 1\ngrid\nbb\nbb\n",
            ": the grid is 2 x 2 art pixels at scale 31, which is not the whole 60 x 60 tile"},
    BadTile{"emptyFigure", "char4.txt", "scale 2\ncolour k 1 1 1\ngrid\n...\n",
            ": the figure has no opaque pixel"},
    BadTile{"figureTooWide", "char5.txt", "scale 31\ncolour k 1 1 1\ngrid\nkk\n",
            ": the figure is 62 x 31 pixels, larger than the tile"}),
    [](const ::testing::TestParamInfo<BadTile>& info) { return info.param.label; });
// clang-format on

TEST_F(TinySources, MissingSourceOrFolderIsNamed) {
    std::filesystem::remove(dir.path() / "char7.txt");
    try {
        makeTileSet(dir.path());
        // Reached only when nothing was thrown; without it the test would pass without having
        // checked a message.
        FAIL() << "made the tiles without char7.txt";
    } catch (const ArtError& error) {
        EXPECT_THAT(error.what(), HasSubstr("char7.txt: cannot be read"));
    }
    try {
        // A missing folder must be reported as such, not as a first source file that cannot be
        // read.
        makeTileSet(dir.path() / "nothing");
        FAIL() << "made the tiles from a folder that does not exist";
    } catch (const ArtError& error) {
        EXPECT_THAT(error.what(), HasSubstr("nothing: is not a folder of art sources"));
    }
}

}  // namespace
}  // namespace vg::art::test
