// The verdict after each command of a battle's record: where the battle could still be won, and
// where it was proved lost (the point of no return). One search for each position, within the same
// budget each, so that every edition gives the same verdicts; a command that leaves the battle as
// it was (a refused press, a unit's information) leaves its verdict as it was, without a search.
#pragma once

#include "Record.h"
#include "Solve.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vg {

class Analysis {
public:
    // The battle of `commands` from the set-up (a record's, which readRecord has accepted), each
    // position searched within `positions`.
    Analysis(std::span<const Command> commands, std::int64_t positions = defaultPositions);
    ~Analysis();
    Analysis(const Analysis&) = delete;
    Analysis& operator=(const Analysis&) = delete;

    // Searches until `positions` more have been searched or every verdict is in; true when every
    // verdict is in. However it is cut into chunks, the verdicts are the same.
    bool advance(std::int64_t positions);

    // verdicts()[n]: the battle after the first n commands; count + 1 of them once advance is done.
    const std::vector<Verdict>& verdicts() const { return found; }

private:
    void moveOn();

    std::vector<Command> commands;
    std::int64_t budget;
    BattleState state;               // the battle after found.size() - 1 commands, once one is in
    std::unique_ptr<Solver> solver;  // the search for position found.size(), or null when done
    std::vector<Verdict> found;
};

}  // namespace vg
