/*
 * Checks that a battle survives being written as a record and read back, and keeps figures on how
 * long such records get.
 */
#include "RecordCheck.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace vg::soak {

std::string checkRecord(std::span<const Command> commands, const BattleState& final,
                        std::size_t& length) {
    const std::string text = recordText(commands);
    const RecordReading reading = readRecord(text);
    if (!reading.ok()) {
        return "its record " + text + " does not read back: " + reading.error;
    }
    // Given both ends, std::equal also compares the lengths, so a reading with a command missing
    // or added is caught.
    if (!std::equal(commands.begin(), commands.end(), reading.commands.begin(),
                    reading.commands.end())) {
        return "its record " + text + " reads back as other commands";
    }
    // The reader compared its replay with the check; the check must be that of the battle played.
    const std::string check = text.substr(text.rfind('~') + 1);
    if (std::stoull(check, nullptr, 16) != recordCheck(commands, final)) {
        return "its record " + text + " replays to another state than the battle's";
    }
    length = text.size();
    return {};
}

std::int64_t RecordLengths::quantile(double share) const {
    if (lengths.empty()) {
        return 0;
    }
    std::vector<std::int64_t> sorted = lengths;
    // The cast rounds down: of 10 lengths, a share of 0.99 gives 8.91, so index 8, the ninth
    // smallest, and a share of 1 gives index 9, the longest. An empty list has returned already,
    // since size() - 1 would wrap. nth_element reorders, hence the copy.
    const auto at = static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1));
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at),
                     sorted.end());
    return sorted[at];
}

std::int64_t RecordLengths::over(std::int64_t characters) const {
    return std::count_if(lengths.begin(), lengths.end(),
                         [&](std::int64_t n) { return n > characters; });
}

std::int64_t RecordLengths::total() const {
    return std::accumulate(lengths.begin(), lengths.end(), std::int64_t{0});
}

}  // namespace vg::soak
