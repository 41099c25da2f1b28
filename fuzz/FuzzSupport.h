// What the fuzz targets share: the battle as set up, to check invariants against, and the way a
// finding is reported (a line on standard error, then the abort libFuzzer catches).
#pragma once

#include "BattleState.h"
#include "Scenario.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vg::fuzz {

inline const BattleState& setUpBattle() {
    static const BattleState state = [] {
        BattleState s;
        setUpScenario(s);
        return s;
    }();
    return state;
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

}  // namespace vg::fuzz
