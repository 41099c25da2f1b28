#include "StateDump.h"

#include "Fixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vg {
namespace {

using test::Fixture;

std::vector<std::string> dumpLines(const BattleState& state) {
    std::ostringstream out;
    writeStateDump(state, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Push Back leaves units on column or row 12 and beyond, and a range reaching past the edge marks
// squares there: the units must show (a comparison of dumps would miss them otherwise), the marks
// must not (nothing reads them).
TEST(StateDump, MarksOfThePlayAreaOnlyButOccupantsOfTheWholeBoard) {
    Fixture f;
    f.place(1, 0, 0, true);
    f.place(2, 11, 11, true);
    f.place(6, 12, 3, false);
    f.place(7, 3, 12, false);
    f.place(8, 24, 24, false);
    for (const auto& [x, y] : {std::pair{0, 1}, std::pair{11, 11}, std::pair{11, 12},
                               std::pair{3, 24}, std::pair{12, 11}, std::pair{24, 0}}) {
        f.cell(x, y).inRange = 1;
    }

    const std::vector<std::string> lines = dumpLines(f.state);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[14], "marks\t0,1 11,11");
    EXPECT_EQ(lines[15], "occupants\t0,0=1 3,12=7 11,11=2 12,3=6 24,24=8");
}

}  // namespace
}  // namespace vg
