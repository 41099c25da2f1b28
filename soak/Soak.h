// Random battles: thousands of games played with random but meaningful presses, the battle's
// invariants checked after every command.
#pragma once

#include "RecordCheck.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vg::soak {

struct Settings {
    std::uint64_t seed = 1;
    std::int64_t battles = 1000;
    std::int64_t commandCap = 3000;       // presses per battle before it counts as unfinished
    std::int64_t solvedBattles = 0;       // the first battles whose every tenth position is solved
    std::int64_t solvePositions = 20000;  // the search's budget for each of them
};

struct Report {
    std::int64_t battles = 0;
    std::int64_t commands = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;
    std::int64_t unfinished = 0;
    std::int64_t violations = 0;  // commands after which something did not hold
    std::string firstFailure;     // what broke first, with a script that replays the battle
    std::string firstUnfinished;  // the script of the first unfinished battle
    RecordLengths records;        // of every battle that held together, each read back
    std::array<std::int64_t, 3> solved{};  // positions solved: win, lost, unknown
};

// Plays settings.battles battles; battle i uses a generator seeded from (seed, i), so any battle
// can be replayed alone.
Report run(const Settings& settings);

// The commands of battle `battle` of a run with `seed`, as run() plays it (at most commandCap):
// the random battles whose positions the search is measured and checked on.
std::vector<Command> randomBattle(std::uint64_t seed, std::int64_t battle, std::int64_t commandCap);

}  // namespace vg::soak
