/*
 * Checks the parser of the text art format from three sides: a good source is read and scaled up,
 * a table of faulty texts must each give one exact error, and an unreadable file must be named.
 * The faulty texts run through one parameterised test, so a new error needs only a new table row.
 */
#include "ArtSource.h"
#include "ArtError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace vg::art {
namespace {

using ::testing::HasSubstr;

// The CRLF line ends, the comment, the blank line and the note after a colour are all part of the
// test: none of them may leak into the rows or the palette.
TEST(ArtSource, ReadsPaletteAndGridAndScalesEachArtPixel) {
    const ArtSource source = parseArtSource("# two colours and a hole\r\n"
                                            "scale 2\r\n"
                                            "colour k 1 2 3 outline, with a note\r\n"
                                            "\r\n"
                                            "colour w 255 255 255\r\n"
                                            "grid\r\n"
                                            "k.w\r\n"
                                            "wkk\r\n",
                                            "small.txt");
    EXPECT_EQ(source.scale, 2);
    EXPECT_EQ(source.firstRowLine, 7);
    EXPECT_EQ(source.rows, (std::vector<std::string>{"k.w", "wkk"}));

    const Sprite sprite = toSprite(source);
    // Three by two characters at scale 2. These are assertions that stop the test, because the
    // lookups below need the full size.
    ASSERT_EQ(sprite.width, 6);
    ASSERT_EQ(sprite.height, 4);
    const Rgb k{1, 2, 3};
    const Rgb w{255, 255, 255};
    // x and y walk the four pixels of one 2 x 2 block, and the added offsets choose the character:
    // 2 + x in the top rows is the '.', which must have no colour.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(sprite.at(x, y), k);
            EXPECT_FALSE(sprite.at(2 + x, y).has_value());
            EXPECT_EQ(sprite.at(4 + x, y), w);
            EXPECT_EQ(sprite.at(x, 2 + y), w);
            EXPECT_EQ(sprite.at(4 + x, 2 + y), k);
        }
    }
}

struct BadSource {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* label;
    const char* text;
    // Starts with the line number. A missing line is reported at the last line of the text, so
    // noScale, with three lines, expects 3.
    const char* message;  // what the error says, after the file name
};

// Holds nothing itself; it ties the table's rows to the test body.
class ArtSourceRejects : public ::testing::TestWithParam<BadSource> {};

TEST_P(ArtSourceRejects, NamingFileLineAndFault) {
    try {
        parseArtSource(GetParam().text, "bad.txt");
        // Reached only if nothing was thrown. An exception of another type is not caught here, and
        // the framework counts it as a failure.
        FAIL() << "parsed without complaint";
    } catch (const ArtError& error) {
        // Compares the whole message, so a change of wording in the parser has to be made in the
        // table too.
        EXPECT_EQ(std::string(error.what()), std::string("bad.txt:") + GetParam().message);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ArtSourceRejects, ::testing::Values(
    BadSource{"noScale", "colour k 0 0 0\ngrid\nk\n", "3: no \"scale\" line"},
    BadSource{"noGrid", "scale 2\ncolour k 0 0 0\n", "2: no \"grid\" line"},
    BadSource{"emptyGrid", "scale 2\ncolour k 0 0 0\ngrid\n\n", "4: the grid has no rows"},
    BadSource{"unknownLine", "scale 2\npalette\ngrid\nk\n",
              "2: expected \"scale\", \"colour\" or \"grid\", found \"palette\""},
    BadSource{"scaleZero", "scale 0\n", "1: the scale must be a whole number from 1 to 60, "
                                        "found \"0\""},
    BadSource{"secondScale", "scale 2\nscale 3\n", "2: a second \"scale\" line"},
    BadSource{"channelTooBig", "scale 2\ncolour k 0 256 0\n",
              "2: green must be a whole number from 0 to 255, found \"256\""},
    BadSource{"channelNotNumber", "scale 2\ncolour k 0 0 1x\n",
              "2: blue must be a whole number from 0 to 255, found \"1x\""},
    BadSource{"channelMissing", "scale 2\ncolour k 0 0\n",
              "2: expected \"colour <character> <red> <green> <blue> [note]\""},
    BadSource{"longKey", "scale 2\ncolour kk 0 0 0\n",
              "2: expected \"colour <character> <red> <green> <blue> [note]\""},
    BadSource{"dotAsColour", "scale 2\ncolour . 0 0 0\n",
              "2: '.' is the transparent character and cannot name a colour"},
    BadSource{"colourTwice", "scale 2\ncolour k 0 0 0\ncolour k 1 1 1\n",
              "3: colour 'k' is defined twice"},
    BadSource{"ragged", "scale 2\ncolour k 0 0 0\ngrid\nkk\nk.k\n",
              "5: row has 3 characters, the first row has 2"},
    BadSource{"gapInGrid", "scale 2\ncolour k 0 0 0\ngrid\nkk\n\nkk\n",
              "5: row has 0 characters, the first row has 2"},
    BadSource{"unknownCharacter", "scale 2\ncolour k 0 0 0\ngrid\nk.z\n",
              "4: character 'z' in column 3 is not in the palette"}),
    [](const ::testing::TestParamInfo<BadSource>& info) { return info.param.label; });
// clang-format on

TEST(ArtSource, UnreadableFileIsNamed) {
    try {
        loadArtSource("/nonexistent/grass.txt");
        FAIL() << "loaded a file that does not exist";
    } catch (const ArtError& error) {
        // A substring is enough here, which leaves the message free to say more around the path.
        EXPECT_THAT(error.what(), HasSubstr("/nonexistent/grass.txt: cannot be read"));
    }
}

}  // namespace
}  // namespace vg::art
