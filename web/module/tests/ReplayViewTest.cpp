#include "ReplayView.h"

#include "Fixture.h"

#include <gtest/gtest.h>

namespace vg::web {
namespace {

// Each notice kept as the page's log holds it: whether it came in a computer-side unit's turn
// (the page shows those in the log alone where the player asks) and whether it was Exit's
// question, which no log shows; every question answered Yes, as a record's Exit was.
TEST(ReplayView, KeepsEachNoticeWithItsTurnAndKind) {
    test::Fixture f;
    f.place(1, 0, 10, true);
    f.place(7, 5, 5, false);
    f.state.playersAlive = 1;
    f.state.enemiesAlive = 1;
    ReplayView view(f.state);

    f.state.currentUnit = 1;
    EXPECT_TRUE(view.showNotice({"Brannoc waits.", "Wait", NoticeStyle::Ok}));
    EXPECT_TRUE(view.showNotice({"Quit?", "Exit", NoticeStyle::YesNo}));
    f.state.currentUnit = 7;
    EXPECT_TRUE(view.showNotice({"A blow.", "Battle Ensues!", NoticeStyle::OkTopmost}));
    // The end notice after the last player-side unit fell, with the computer's unit current.
    f.state.playersAlive = 0;
    EXPECT_TRUE(view.showNotice({"You lost.", "Game Over", NoticeStyle::Ok}));

    ASSERT_EQ(view.notices.size(), 4u);
    const auto kept = [&](std::size_t i) {
        const LoggedNotice& n = view.notices[i];
        return n.caption + "|" + n.text + "|" + (n.computer ? "computer" : "-") + "|" +
               (n.question ? "question" : "-");
    };
    EXPECT_EQ(kept(0), "Wait|Brannoc waits.|-|-");
    EXPECT_EQ(kept(1), "Exit|Quit?|-|question");
    EXPECT_EQ(kept(2), "Battle Ensues!|A blow.|computer|-");
    EXPECT_EQ(kept(3), "Game Over|You lost.|-|-");
    EXPECT_FALSE(view.closed);
    view.close();
    EXPECT_TRUE(view.closed);
}

// The text is a copy: the rules write many notices into the one buffer of the state.
TEST(ReplayView, KeepsACopyOfTheText) {
    test::Fixture f;
    f.place(1, 0, 10, true);
    f.state.currentUnit = 1;
    ReplayView view(f.state);
    char buffer[] = "first";
    view.showNotice({buffer, "Caption", NoticeStyle::Ok});
    buffer[0] = 'F';
    EXPECT_EQ(view.notices.at(0).text, "first");
}

}  // namespace
}  // namespace vg::web
