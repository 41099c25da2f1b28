// Every random battle's record, written and read back: what a player's shared link or resumed
// battle goes through, over far more battles than any test plays by hand.
#pragma once

#include "BattleState.h"
#include "Record.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vg::soak {

// Writes the record of `commands`, played from the set-up to `final`, and reads it back: the
// reader must accept it, give the same commands back and replay them to `final`'s state dump.
// Returns what did not hold, or "" and the text's length in `length`.
std::string checkRecord(std::span<const Command> commands, const BattleState& final,
                        std::size_t& length);

// The lengths of the records written, in characters.
struct RecordLengths {
    std::vector<std::int64_t> lengths;

    // The length below which `share` (0..1) of the records lie, the last one for 1; 0 when none.
    std::int64_t quantile(double share) const;
    std::int64_t over(std::int64_t characters) const;  // how many are longer
    std::int64_t total() const;
};

}  // namespace vg::soak
