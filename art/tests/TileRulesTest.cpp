// The rules every committed tile bitmap must keep, checked on the files in res/ themselves.
#include "Committed.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace vg::art::test {
namespace {

// Checks the committed bitmaps as finished files, without making any tiles. The format tests read
// the BMP headers; the rest compare pixels between related tiles, such as a highlight and its
// base. No file says which pixels belong to a figure, so figure() works out a mask from the
// figure's four terrain versions. The tests of size, outline, difference and select marker all
// rest on that mask.
constexpr int side = 60;

const Rgb grassMid{64, 96, 0};
const Rgb grassDark{32, 64, 0};
const Rgb grassLight{96, 128, 0};

// An exact match without tolerance: a green that is one step off counts as not grass.
bool isGrassColour(Rgb c) {
    return c == grassMid || c == grassDark || c == grassLight;
}

// GRASSSELECT is a raised grass tile stored at 8 bits, so it is kept apart from the 24-bit figure
// tiles that share its ending.
bool isSelect(const std::string& name) {
    return name.ends_with("SELECT") && name != "GRASSSELECT";
}

TEST(TileFiles, EveryResourceIsA60By60BottomUpBmp3OfItsDepth) {
    for (const std::string& name : resourceNames()) {
        SCOPED_TRACE(name);
        const BmpFile file = committedBmp(name);
        EXPECT_EQ(file.infoHeaderSize, 40u);
        EXPECT_EQ(file.width, side);
        EXPECT_EQ(file.height, side) << "a negative height is a top-down file";
        if (isSelect(name)) {
            EXPECT_EQ(file.bitsPerPixel, 24);
            // A 24-bit file stores the colour in each pixel and carries no palette, while the
            // 8-bit files must have the full 256 entries.
            EXPECT_TRUE(file.palette.empty());
        } else {
            EXPECT_EQ(file.bitsPerPixel, 8);
            EXPECT_EQ(file.palette.size(), 256u);
        }
    }
}

TEST(TileFiles, ResHoldsNoOtherBitmap) {
    const std::vector<std::string> names = resourceNames();
    // The test above goes from names to files; this one goes from files to names, and so finds a
    // bitmap that nobody lists.
    for (const auto& entry : std::filesystem::directory_iterator(resDir())) {
        if (entry.path().extension() == ".bmp") {
            EXPECT_THAT(names, ::testing::Contains(entry.path().stem().string()))
                << entry.path() << " is not one of the game's bitmaps";
        }
    }
}

TEST(Grass, UsesExactlyTheThreeGreens) {
    const std::vector<Rgb> colours = coloursOf(committedBmp("GRASS").image);
    // Comparing as sets works both ways: a fourth colour fails, and so does a green that is never
    // used.
    EXPECT_EQ(std::set<Rgb>(colours.begin(), colours.end()),
              (std::set<Rgb>{grassMid, grassDark, grassLight}));
}

struct Raise {
    const char* highlight;
    const char* base;
    // Added to red, green and blue alike, with 255 as the ceiling.
    int by;
};

class Highlight : public ::testing::TestWithParam<Raise> {};

TEST_P(Highlight, IsItsBaseRaisedPixelByPixel) {
    const Image base = committedBmp(GetParam().base).image;
    const Image highlight = committedBmp(GetParam().highlight).image;
    // The sum is an int, so it cannot wrap around before the cap: 200 + 76 is 276 and becomes 255.
    // A grass pixel of (64, 96, 0) becomes (140, 172, 76).
    auto up = [n = GetParam().by](std::uint8_t v) { return std::min(255, v + n); };
    int wrong = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgb b = base.at(x, y);
            const Rgb h = highlight.at(x, y);
            if (h.r != up(b.r) || h.g != up(b.g) || h.b != up(b.b)) {
                ++wrong;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that are not the base raised by " << GetParam().by;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Highlight,
    ::testing::Values(Raise{"GRASSSELECT", "GRASS", 76}, Raise{"TREEHLT", "TREE", 76},
                      Raise{"BRIDGEHLT", "BRIDGE", 76}, Raise{"PATHHHLT", "PATHH", 63}),
    [](const ::testing::TestParamInfo<Raise>& info) { return std::string(info.param.highlight); });

// Rows of `image` from `top` to `bottom` and columns `left` to `right` equal GRASS's.
int pixelsUnlikeGrass(const Image& image, int left, int right, int top, int bottom) {
    const Image grass = committedBmp("GRASS").image;
    int unlike = 0;
    // Both ends are included, so a strip of 8 rows is passed as 0 to 7. A last row or column equal
    // to side would lie outside the image.
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            unlike += image.at(x, y) == grass.at(x, y) ? 0 : 1;
        }
    }
    return unlike;
}

// The river and the paths run across whole rows of the board: each tile's band must leave and
// enter at the same rows, and the grass strips above and below it must be the board's own grass,
// so the tile meets the grass fill above and below without a seam.
TEST(Seams, WaterAndPathBandsMeetThemselvesAcrossTheTileEdge) {
    for (const char* name : {"WATER", "PATHH", "BRIDGE"}) {
        SCOPED_TRACE(name);
        const Image image = committedBmp(name).image;
        for (int y = 0; y < side; ++y) {
            // Compares only whether each end of the row is grass, not the exact colours. Where the
            // tile is repeated sideways, a band then continues at the same height.
            EXPECT_EQ(isGrassColour(image.at(0, y)), isGrassColour(image.at(side - 1, y)))
                << "row " << y;
        }
    }
}

TEST(Seams, StripsAlongTopAndBottomAreTheGrassTile) {
    constexpr int strip = 8;
    for (const char* name : {"WATER", "PATHH"}) {
        SCOPED_TRACE(name);
        const Image image = committedBmp(name).image;
        EXPECT_EQ(pixelsUnlikeGrass(image, 0, side - 1, 0, strip - 1), 0);
        // The bottom strip is rows 52 to 59.
        EXPECT_EQ(pixelsUnlikeGrass(image, 0, side - 1, side - strip, side - 1), 0);
    }
}

TEST(Seams, BridgeShowsTheWaterTileAtItsLeftAndRightEdges) {
    constexpr int edge = 10;
    const Image bridge = committedBmp("BRIDGE").image;
    const Image water = committedBmp("WATER").image;
    int unlike = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < edge; ++x) {
            unlike += bridge.at(x, y) == water.at(x, y) ? 0 : 1;
            // The mirrored column: x from 0 to 9 also covers columns 59 down to 50.
            unlike += bridge.at(side - 1 - x, y) == water.at(side - 1 - x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(unlike, 0);
    // and the deck in between is not water
    EXPECT_NE(bridge.at(side / 2, side / 2), water.at(side / 2, side / 2));
}

TEST(Seams, GrassSurroundsMoundAndTrees) {
    for (const char* name : {"MOUNTAIN", "TREE"}) {
        SCOPED_TRACE(name);
        const Image image = committedBmp(name).image;
        // Two columns on each side and two rows at the bottom must be grass. This test leaves the
        // top edge free.
        EXPECT_EQ(pixelsUnlikeGrass(image, 0, 1, 0, side - 1), 0) << "left edge";
        EXPECT_EQ(pixelsUnlikeGrass(image, side - 2, side - 1, 0, side - 1), 0) << "right edge";
        EXPECT_EQ(pixelsUnlikeGrass(image, 0, side - 1, side - 2, side - 1), 0) << "bottom edge";
    }
}

// One figure as it appears in its images. Its pixels are those where any of the four terrain
// versions differs from its terrain tile.
struct Figure {
    int k;
    // The order matters: the tests take versions[0], the figure on GRASS, as the reference for its
    // colours.
    std::vector<Image> versions;  // on GRASS, TREE, PATHH, BRIDGE
    // One flag per pixel, row by row, so that (x, y) is at y * side + x.
    std::vector<bool> mask;

    bool at(int x, int y) const { return mask[static_cast<std::size_t>(y * side + x)]; }
};

// A single terrain is not enough to find the figure, because a figure pixel may happen to have the
// terrain's colour at that place. The mask is therefore the union over four terrains: a green
// pixel lost against GRASS still shows up against BRIDGE if the deck has another colour there.
Figure figure(int k) {
    const std::string c = "CHAR" + std::to_string(k);
    const std::vector<std::pair<std::string, std::string>> pairs{
        {c, "GRASS"}, {c + "TREE", "TREE"}, {c + "PATH", "PATHH"}, {c + "BRIDGE", "BRIDGE"}};
    Figure f{k, {}, std::vector<bool>(side * side, false)};
    for (const auto& [image, terrain] : pairs) {
        f.versions.push_back(committedBmp(image).image);
        const Image background = committedBmp(terrain).image;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                if (f.versions.back().at(x, y) != background.at(x, y)) {
                    f.mask[static_cast<std::size_t>(y * side + x)] = true;
                }
            }
        }
    }
    return f;
}

class Figures : public ::testing::TestWithParam<int> {};

// Since the mask joins all terrains, this also covers pixels that blend into one of them. A shadow
// mixed with the ground would fail, as its colour would change from terrain to terrain.
TEST_P(Figures, AreTheSamePixelsOnEveryTerrain) {
    const Figure f = figure(GetParam());
    int differing = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            for (const Image& version : f.versions) {
                differing += f.at(x, y) && version.at(x, y) != f.versions[0].at(x, y) ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_P(Figures, StandCentredAboutTwoThirdsWideAndThreeQuartersHigh) {
    const Figure f = figure(GetParam());
    // The start values are reversed so that the first figure pixel sets all four. If right is
    // still -1 afterwards, the mask is empty.
    int left = side, right = -1, top = side, bottom = -1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            if (f.at(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    ASSERT_GE(right, 0) << "no figure pixels";
    EXPECT_THAT(right - left + 1, ::testing::AllOf(::testing::Ge(34), ::testing::Le(46)));
    EXPECT_THAT(bottom - top + 1, ::testing::AllOf(::testing::Ge(40), ::testing::Le(50)));
    // left + right + 1 is twice the middle of the box, so a limit of 4 allows 2 pixels off centre.
    // Columns 10 to 49 give 60 and a difference of 0; columns 12 to 51 give 64 and just pass.
    EXPECT_LE(std::abs(left + right + 1 - side), 4) << "off centre horizontally";
    EXPECT_LE(std::abs(top + bottom + 1 - side), 4) << "off centre vertically";
}

// Every figure pixel on the figure's border is dark, so it reads on any background.
TEST_P(Figures, HaveADarkOutline) {
    const Figure f = figure(GetParam());
    const Image& image = f.versions[0];
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // The tests for the tile's own edge must come first: they end the condition before
            // f.at is asked for a neighbour outside the mask. Only the four direct neighbours
            // count, not the diagonal ones.
            const bool border = f.at(x, y) && (x == 0 || y == 0 || x == side - 1 || y == side - 1 ||
                                               !f.at(x - 1, y) || !f.at(x + 1, y) ||
                                               !f.at(x, y - 1) || !f.at(x, y + 1));
            if (border) {
                const Rgb c = image.at(x, y);
                // The brightest channel is limited, so a strong pure red fails as well. The
                // conversion to int makes a failure print a number instead of a character.
                EXPECT_LE(int{std::max({c.r, c.g, c.b})}, 64)
                    << "light border pixel at " << x << ", " << y;
            }
        }
    }
}

TEST_P(Figures, DifferFromEveryOtherFigure) {
    const Figure f = figure(GetParam());
    for (int other = 1; other <= 7; ++other) {
        if (other == f.k) {
            continue;
        }
        const Figure g = figure(other);
        int shared = 0;
        int alike = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // shared counts pixels that belong to either figure, not only to both. Leaving out
                // the common grass matters, as it would make any two tiles look alike.
                if (f.at(x, y) || g.at(x, y)) {
                    ++shared;
                    alike += f.versions[0].at(x, y) == g.versions[0].at(x, y) ? 1 : 0;
                }
            }
        }
        // Fewer than half may agree: of 1000 pixels, 499 alike pass and 500 fail. The doubling
        // avoids a rounded division.
        EXPECT_LT(alike * 2, shared)
            << "CHAR" << f.k << " and CHAR" << other << " agree on most of their pixels";
    }
}

// The end of Range is excluded, so this runs figures 1 to 7.
INSTANTIATE_TEST_SUITE_P(Cases, Figures, ::testing::Range(1, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "CHAR" + std::to_string(info.param);
                         });

class SelectMarker : public ::testing::TestWithParam<int> {};

// Around (128, 26, 14): dark red, never so far off that it reads as brown, pink or black.
bool isMarbleRed(Rgb c) {
    // The differences are ints, so they may go below zero before abs. The last condition rejects
    // browns that the channel limits let through: (100, 60, 20) is within all three, but 100 is
    // less than twice 60.
    return std::abs(c.r - 128) <= 64 && std::abs(c.g - 26) <= 40 && std::abs(c.b - 14) <= 40 &&
           c.r >= 2 * c.g;
}

TEST_P(SelectMarker, IsTheFigureOnDarkRedMarble) {
    const Figure f = figure(GetParam());
    const Image select = committedBmp("CHAR" + std::to_string(f.k) + "SELECT").image;
    std::set<Rgb> background;
    int figureUnlike = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const Rgb c = select.at(x, y);
            if (f.at(x, y)) {
                // Figure pixels must match the version on GRASS exactly, although this tile is
                // stored at another depth.
                figureUnlike += c == f.versions[0].at(x, y) ? 0 : 1;
            } else {
                EXPECT_TRUE(isMarbleRed(c)) << "(" << int(c.r) << ", " << int(c.g) << ", "
                                            << int(c.b) << ") at " << x << ", " << y;
                background.insert(c);
            }
        }
    }
    EXPECT_EQ(figureUnlike, 0);
    // Fatal, because the next check reads the first element of the set, which an empty set does
    // not have.
    ASSERT_GE(background.size(), 3u) << "marble needs veins and clouds, not one flat red";
    // The veins are darker than the body of the marble.
    EXPECT_LT(background.begin()->r, 100);
}

// Runs figures 1 to 5, fewer than the 1 to 7 of the terrain tests above.
INSTANTIATE_TEST_SUITE_P(Cases, SelectMarker, ::testing::Range(1, 6),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "CHAR" + std::to_string(info.param) + "SELECT";
                         });

}  // namespace
}  // namespace vg::art::test
