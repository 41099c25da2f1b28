// The software compositor: the fill, each copy as GDI makes it (only the image's own pixels land,
// clipped to the picture), the whole board, and the tiles it draws from.
#include "Compositor.h"
#include "BmpDecode.h"
#include "EmbeddedTiles.h"
#include "Scenario.h"
#include "SetUpSquares.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace vg::test {
namespace {

using ::testing::HasSubstr;

constexpr Rgba backdrop{1, 2, 3, 255};

RgbaImage filled(std::int32_t w, std::int32_t h, Rgba c) {
    RgbaImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            image.setPixel(x, y, c);
        }
    }
    return image;
}

// Every pixel different, so a copy taken from the wrong place shows.
RgbaImage gradient(std::int32_t w, std::int32_t h, std::uint8_t tag = 0) {
    RgbaImage image(w, h);
    for (std::int32_t y = 0; y < h; ++y) {
        for (std::int32_t x = 0; x < w; ++x) {
            image.setPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), tag});
        }
    }
    return image;
}

TEST(Compositor, FillRepeatsThePatternFromTheOriginOverTheRectangleOnly) {
    const RgbaImage pattern = gradient(3, 2);
    RgbaImage target = filled(7, 5, backdrop);
    fillWithPattern(target, pattern, 5, 4);
    for (std::int32_t y = 0; y < 5; ++y) {
        for (std::int32_t x = 0; x < 7; ++x) {
            const Rgba expected = x < 5 && y < 4 ? pattern.pixel(x % 3, y % 2) : backdrop;
            EXPECT_EQ(target.pixel(x, y), expected) << x << ", " << y;
        }
    }
    fillWithPattern(target, pattern, 100, 100);  // a rectangle larger than the picture is clipped
    EXPECT_EQ(target.pixel(6, 4), pattern.pixel(0, 0));
}

struct CopyCase {
    const char* label;
    std::int32_t tileSide;
    std::int32_t left, top;
    // The rectangle of the target that must show the tile, the rest keeps the backdrop.
    std::int32_t x0, y0, x1, y1;
};

class CopyTile : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTile, LandsOnlyTheImagesOwnPixelsInsideThePicture) {
    const CopyCase& c = GetParam();
    const RgbaImage tile = gradient(c.tileSide, c.tileSide, 200);
    RgbaImage target = filled(200, 150, backdrop);
    copyTile(target, tile, c.left, c.top);
    for (std::int32_t y = 0; y < 150; ++y) {
        for (std::int32_t x = 0; x < 200; ++x) {
            const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
            const Rgba expected = inside ? tile.pixel(x - c.left, y - c.top) : backdrop;
            ASSERT_EQ(target.pixel(x, y), expected) << c.label << " at " << x << ", " << y;
        }
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, CopyTile, ::testing::Values(
    CopyCase{"tileInside", 60, 50, 70, 50, 70, 110, 130},       // 80 x 80 asked, 60 x 60 land
    CopyCase{"largerThanTheRequest", 100, 10, 20, 10, 20, 90, 100},  // only 80 x 80 land
    CopyCase{"overTheTopLeft", 60, -30, -20, 0, 0, 30, 40},
    CopyCase{"overTheBottomRight", 60, 170, 120, 170, 120, 200, 150},
    CopyCase{"besideThePicture", 60, 200, 0, 0, 0, 0, 0},
    CopyCase{"belowThePicture", 60, 0, 150, 0, 0, 0, 0},
    CopyCase{"farAboveThePicture", 60, -60, -1000, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return info.param.label; });
// clang-format on

// Tiles of one colour each (its id in red), GRASS a gradient: every square's picture then says
// which image landed on it last, and the fill's alignment shows.
TileImages taggedTiles() {
    TileImages tiles;
    for (std::size_t i = 0; i < tileCount; ++i) {
        tiles[i] = filled(tilePixels, tilePixels, {static_cast<std::uint8_t>(i + 1), 0, 0});
    }
    tiles[indexOf(TileId::Grass)] = gradient(tilePixels, tilePixels);
    return tiles;
}

bool squareShows(const RgbaImage& picture, std::int32_t x, std::int32_t y, const RgbaImage& tile) {
    for (std::int32_t dy = 0; dy < tilePixels; ++dy) {
        for (std::int32_t dx = 0; dx < tilePixels; ++dx) {
            if (picture.pixel(x * tilePixels + dx, y * tilePixels + dy) != tile.pixel(dx, dy)) {
                return false;
            }
        }
    }
    return true;
}

TEST(Compositor, TheFirstPictureOfTheBattleSquareBySquare) {
    BattleState state;
    setUpScenario(state);
    const TileImages tiles = taggedTiles();
    RgbaImage picture;
    composeBoard(state, tiles, picture);
    ASSERT_EQ(picture.width(), 720);
    ASSERT_EQ(picture.height(), 720);

    // Every square shows the last image its copies put there, or the grass fill.
    std::array<std::array<TileId, 12>, 12> last;
    for (auto& column : last) {
        column.fill(TileId::Grass);
    }
    for (const TileCopy& copy : boardCopies(state)) {
        last[static_cast<std::size_t>(copy.left / 60)][static_cast<std::size_t>(copy.top / 60)] =
            copy.image;
    }
    for (std::int32_t x = 0; x < 12; ++x) {
        for (std::int32_t y = 0; y < 12; ++y) {
            const TileId image = last[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            EXPECT_TRUE(squareShows(picture, x, y, tiles[indexOf(image)]))
                << "square (" << x << ", " << y << ") should show " << nameOf(image);
        }
    }
    // The list ends on the units: spot checks that do not go through the list.
    for (const SquareImage& square : setUpSquares) {
        const std::optional<TileId> image = tileNamed(square.image);
        ASSERT_TRUE(image) << square.image;
        EXPECT_TRUE(squareShows(picture, square.x, square.y, tiles[indexOf(*image)]))
            << "square (" << square.x << ", " << square.y << ") should show " << square.image;
    }
    EXPECT_TRUE(squareShows(picture, 11, 11, tiles[indexOf(TileId::Grass)]));
}

TEST(Compositor, RedrawingIntoTheSamePictureReplacesItWhole) {
    BattleState state;
    setUpScenario(state);
    const TileImages tiles = taggedTiles();
    RgbaImage first;
    composeBoard(state, tiles, first);
    RgbaImage again = first;
    state.unit(1).hp = 0;  // gone from the next picture; its square shows its grass
    state.board.cell(0, 9).inRange = 0;
    composeBoard(state, tiles, again);
    EXPECT_TRUE(squareShows(again, 0, 10, tiles[indexOf(TileId::Grass)]));
    EXPECT_TRUE(squareShows(again, 0, 9, tiles[indexOf(TileId::Grass)]));
    EXPECT_TRUE(squareShows(again, 1, 9, tiles[indexOf(TileId::GrassSelect)]));
}

std::vector<std::uint8_t> resFile(const char* name) {
    const std::filesystem::path path =
        std::filesystem::path(VG_SOURCE_ROOT) / "res" / (std::string(name) + ".bmp");
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(EmbeddedTiles, AreTheFilesOfResAndDecodeTo60By60) {
    const TileFiles& files = embeddedTileFiles();
    for (std::size_t i = 0; i < tileCount; ++i) {
        const std::vector<std::uint8_t> onDisk = resFile(tileNames[i]);
        ASSERT_FALSE(onDisk.empty()) << tileNames[i];
        EXPECT_TRUE(std::equal(files[i].begin(), files[i].end(), onDisk.begin(), onDisk.end()))
            << tileNames[i] << " differs from res/" << tileNames[i] << ".bmp";
    }
    TileImages tiles;
    std::string error;
    ASSERT_TRUE(decodeTiles(files, tiles, error)) << error;
    DecodedBmp marker;
    ASSERT_TRUE(decodeBmp(resFile("CHAR1SELECT"), marker, error)) << error;
    EXPECT_EQ(tiles[indexOf(TileId::Char1Select)], marker.image);
}

TEST(DecodeTiles, NamesTheImageThatIsMissingOrOfTheWrongSize) {
    TileFiles files = embeddedTileFiles();
    TileImages tiles;
    std::string error;

    files[indexOf(TileId::Char3)] = {};
    EXPECT_FALSE(decodeTiles(files, tiles, error));
    EXPECT_THAT(error, HasSubstr("CHAR3: BMP data ends at byte 0"));

    files = embeddedTileFiles();
    std::vector<std::uint8_t> narrow(files[indexOf(TileId::Grass)].begin(),
                                     files[indexOf(TileId::Grass)].end());
    narrow[18] = 30;  // the width field: 30 pixels, whose rows the file still holds
    files[indexOf(TileId::Grass)] = narrow;
    EXPECT_FALSE(decodeTiles(files, tiles, error));
    EXPECT_EQ(error, "GRASS: the image is 30 x 60 pixels, not 60 x 60");
}

// GRASS with `height` rows of 60 pixels: the same header and palette, its rows cut off or more of
// palette entry 0 added, and the size fields to match.
std::vector<std::uint8_t> grassOfHeight(std::int32_t height) {
    const std::span<const std::uint8_t> grass = embeddedTileFiles()[indexOf(TileId::Grass)];
    constexpr std::size_t pixelsStart = 14 + 40 + 256 * 4;
    std::vector<std::uint8_t> bytes(pixelsStart + static_cast<std::size_t>(height) * 60);
    const std::size_t kept =
        pixelsStart + static_cast<std::size_t>(std::min(height, tilePixels)) * 60;
    std::copy_n(grass.begin(), kept, bytes.begin());
    const auto put32 = [&](std::size_t at, std::size_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    put32(2, bytes.size());
    put32(22, static_cast<std::size_t>(height));
    return bytes;
}

TEST(DecodeTiles, NamesTheImageThatIsSixtyPixelsWideButNotSixtyHigh) {
    std::string error;
    RgbaImage grass;
    ASSERT_TRUE(decodeTile(embeddedTileFiles(), TileId::Grass, grass, error)) << error;
    DecodedBmp unchanged;
    ASSERT_TRUE(decodeBmp(grassOfHeight(60), unchanged, error)) << error;
    EXPECT_EQ(unchanged.image, grass) << "the file is made as GRASS is";

    for (const std::int32_t height : {30, 59, 61, 120}) {
        const std::vector<std::uint8_t> file = grassOfHeight(height);
        TileFiles files = embeddedTileFiles();
        files[indexOf(TileId::Grass)] = file;
        TileImages tiles;
        EXPECT_FALSE(decodeTiles(files, tiles, error)) << height;
        EXPECT_EQ(error,
                  "GRASS: the image is 60 x " + std::to_string(height) + " pixels, not 60 x 60");
    }
}

// Zero in the colour count field means the whole 256 entries a depth of 8 bits can index, as
// another paint program may write it.
TEST(DecodeBmp, ReadsAnEightBitFileWhoseColourCountIsZeroWith256Colours) {
    const std::span<const std::uint8_t> grass = embeddedTileFiles()[indexOf(TileId::Grass)];
    std::vector<std::uint8_t> bytes(grass.begin(), grass.end());
    std::string error;
    DecodedBmp counted;
    ASSERT_TRUE(decodeBmp(bytes, counted, error)) << error;
    ASSERT_EQ(counted.palette.size(), 256u) << "the file should say 256 itself";

    std::fill_n(bytes.begin() + 46, 4, std::uint8_t{0});
    DecodedBmp zero;
    ASSERT_TRUE(decodeBmp(bytes, zero, error)) << error;
    EXPECT_EQ(zero.palette, counted.palette);
    EXPECT_EQ(zero.image, counted.image);
}

}  // namespace
}  // namespace vg::test
