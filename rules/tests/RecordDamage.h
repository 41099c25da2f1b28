// A record's text damaged as a link is on its way (a mail program or a chat that rewrites a
// character, a hand copy): every way below of changing its commands part once. The native tests
// and the record fuzzer both hold that no such text reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vg::test {

struct DamagedRecord {
    std::string how;  // what was done, for the failure's message
    std::string text;
};

// Each character of the commands part of `text` (a record that reads) replaced by each character
// of `replacements` other than itself, each pair of neighbours that differ swapped, each character
// dropped, and each character of `replacements` added at the end of the commands.
inline std::vector<DamagedRecord> damagedRecords(std::string_view text,
                                                 std::string_view replacements) {
    const std::size_t checkAt = text.rfind('~');
    const std::size_t begin = text.rfind('~', checkAt - 1) + 1;
    const auto with = [&](std::size_t from, std::size_t to, std::string_view middle) {
        return std::string(text.substr(0, from)) + std::string(middle) +
               std::string(text.substr(to));
    };
    std::vector<DamagedRecord> damaged;
    for (std::size_t i = begin; i < checkAt; ++i) {
        const std::string at = "character " + std::to_string(i + 1);
        for (const char c : replacements) {
            if (c != text[i]) {
                damaged.push_back({at + " made '" + c + "'", with(i, i + 1, std::string(1, c))});
            }
        }
        if (i + 1 < checkAt && text[i] != text[i + 1]) {
            damaged.push_back(
                {at + " swapped with the next", with(i, i + 2, std::string{text[i + 1], text[i]})});
        }
        damaged.push_back({at + " dropped", with(i, i + 1, "")});
    }
    for (const char c : replacements) {
        damaged.push_back(
            {std::string("'") + c + "' added", with(checkAt, checkAt, std::string(1, c))});
    }
    return damaged;
}

}  // namespace vg::test
