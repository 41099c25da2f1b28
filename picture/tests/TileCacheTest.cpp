// Decoding on first need: a picture composed from the cache is the picture composed from every
// image, and only what the pictures needed so far has been decoded.
#include "TileCache.h"
#include "EmbeddedTiles.h"
#include "Scenario.h"

#include <gmock/gmock.h>

#include <set>

namespace vg::test {
namespace {

using ::testing::HasSubstr;

TEST(TileCache, ComposesEveryPictureAsTheWholeSetDoesDecodingOnlyWhatItNeeded) {
    TileImages all;
    std::string error;
    ASSERT_TRUE(decodeTiles(embeddedTileFiles(), all, error)) << error;
    TileCache cache(embeddedTileFiles());
    BattleState state;
    setUpScenario(state);

    RgbaImage expected;
    RgbaImage shown;
    const auto sameAsAll = [&] {
        EXPECT_TRUE(cache.prepare(boardCopies(state), error)) << error;
        composeBoard(state, all, expected);
        composeBoard(state, cache.images(), shown);
        return shown == expected;
    };
    EXPECT_TRUE(sameAsAll());
    for (TileId unused : {TileId::Char1Tree, TileId::TreeHlt, TileId::Char7Bridge}) {
        EXPECT_EQ(cache.images()[indexOf(unused)].width(), 0) << nameOf(unused);
    }

    // A computer-side unit's turn, unit 1 among trees and a marked path square: images the
    // first picture did not need.
    state.currentUnit = 6;
    state.board.cell(0, 10).terrain = Terrain::Tree;
    state.board.cell(5, 2).terrain = Terrain::Path;
    state.board.cell(5, 2).inRange = 1;
    EXPECT_TRUE(sameAsAll());
    EXPECT_EQ(cache.images()[indexOf(TileId::Char1Tree)], all[indexOf(TileId::Char1Tree)]);
    EXPECT_EQ(cache.images()[indexOf(TileId::PathhHlt)], all[indexOf(TileId::PathhHlt)]);
    EXPECT_EQ(cache.images()[indexOf(TileId::Char7Bridge)].width(), 0);

    ASSERT_TRUE(cache.prepareAll(error)) << error;
    EXPECT_EQ(cache.images(), all);
}

// Pictures follow one another with nearly the same images: only those not seen before cost a
// decode.
TEST(TileCache, DecodesAnImageOnceHoweverManyPicturesNeedIt) {
    TileCache cache(embeddedTileFiles());
    BattleState state;
    setUpScenario(state);
    std::string error;
    std::set<TileId> needed{TileId::Grass};
    for (const TileCopy& copy : boardCopies(state)) {
        needed.insert(copy.image);
    }

    ASSERT_TRUE(cache.prepare(boardCopies(state), error)) << error;
    EXPECT_EQ(cache.decodes(), static_cast<std::int32_t>(needed.size()));
    ASSERT_TRUE(cache.prepare(boardCopies(state), error)) << error;
    EXPECT_EQ(cache.decodes(), static_cast<std::int32_t>(needed.size()));

    state.currentUnit = 6;  // no marker: CHAR1 in its place, the only new image
    ASSERT_TRUE(cache.prepare(boardCopies(state), error)) << error;
    EXPECT_EQ(cache.decodes(), static_cast<std::int32_t>(needed.size()) + 1);

    ASSERT_TRUE(cache.prepareAll(error)) << error;
    EXPECT_EQ(cache.decodes(), static_cast<std::int32_t>(tileCount));
    ASSERT_TRUE(cache.prepareAll(error)) << error;
    ASSERT_TRUE(cache.prepare(boardCopies(state), error)) << error;
    EXPECT_EQ(cache.decodes(), static_cast<std::int32_t>(tileCount));
}

TEST(TileCache, NamesTheImageThatDoesNotDecodeWhenItIsNeeded) {
    TileFiles files = embeddedTileFiles();
    files[indexOf(TileId::Char3)] = {};
    files[indexOf(TileId::Char2Tree)] = {};
    BattleState state;
    setUpScenario(state);
    std::string error;

    TileCache cache(files);
    EXPECT_FALSE(cache.prepare(boardCopies(state), error));
    EXPECT_THAT(error, HasSubstr("CHAR3: "));

    files[indexOf(TileId::Char3)] = embeddedTileFiles()[indexOf(TileId::Char3)];
    TileCache unused(files);
    EXPECT_TRUE(unused.prepare(boardCopies(state), error)) << error;
    EXPECT_FALSE(unused.prepareAll(error));
    EXPECT_THAT(error, HasSubstr("CHAR2TREE: "));
}

}  // namespace
}  // namespace vg::test
