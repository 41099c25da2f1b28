// vellumgard-soak: plays many random battles and reports whether the rules ever contradicted
// themselves, and whether the search's winning lines on the positions of the first --solve battles
// (every tenth, --solve-positions each) win. Usage: vellumgard-soak [--seed N] [--battles N]
// [--cap N] [--solve N] [--solve-positions N] [--show-unfinished]
#include "Soak.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

// The whole text must be one number: "12" parses, while "12x", an empty string or a value too
// large for the type gives false. The type of the value passed in sets the range, and
// std::from_chars skips no leading space or plus sign.
bool parseNumber(std::string_view text, auto& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size();
}

int usage(const char* problem) {
    std::cerr << "vellumgard-soak: " << problem
              << "\nusage: vellumgard-soak [--seed N] [--battles N] [--cap N] [--solve N] "
                 "[--solve-positions N] [--show-unfinished]\n";
    // 2 keeps a bad command line apart from the 1 that main returns for violations.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    vg::soak::Settings settings;
    bool showUnfinished = false;
    // Options are read left to right, each writing straight into settings, so a repeated one
    // overrides the earlier: "--cap 5 --cap 9" leaves 9.
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--show-unfinished") {
            showUnfinished = true;
            continue;
        }
        // Every option but the flag above takes a value, so the last argument cannot be one of
        // them; a misspelt final option ends here too, hence the two-way message.
        if (i + 1 == argc) {
            return usage("missing value or unknown option");
        }
        const std::string_view value = argv[++i];
        bool ok = false;
        if (option == "--seed") {
            ok = parseNumber(value, settings.seed);
        } else if (option == "--battles") {
            // A signed type lets "-5" through parseNumber, so the sign is checked here.
            ok = parseNumber(value, settings.battles) && settings.battles >= 0;
        } else if (option == "--cap") {
            ok = parseNumber(value, settings.commandCap) && settings.commandCap > 0;
        } else if (option == "--solve") {
            ok = parseNumber(value, settings.solvedBattles) && settings.solvedBattles >= 0;
        } else if (option == "--solve-positions") {
            ok = parseNumber(value, settings.solvePositions) && settings.solvePositions >= 0;
        } else {
            return usage("unknown option");
        }
        if (!ok) {
            return usage("a value must be a non-negative decimal number");
        }
    }

    // Reached only when every option was accepted.
    const vg::soak::Report report = vg::soak::run(settings);
    std::cout << "battles " << report.battles << "\ncommands " << report.commands << "\nwins "
              << report.wins << "\nlosses " << report.losses << "\nunfinished " << report.unfinished
              << "\nviolations " << report.violations << '\n';
    const vg::soak::RecordLengths& records = report.records;
    // The division is done in double to keep the fraction: 50 characters over 20 commands print
    // 2.5, not 2. A run without commands prints 0 instead of dividing by zero.
    std::cout << "record characters: median " << records.quantile(0.5) << ", 90% "
              << records.quantile(0.9) << ", 99% " << records.quantile(0.99) << ", longest "
              << records.quantile(1) << "; " << records.over(999) << " of "
              << records.lengths.size() << " over 999; "
              << (report.commands > 0
                      ? static_cast<double>(records.total()) / static_cast<double>(report.commands)
                      : 0.0)
              << " a command\n";
    if (settings.solvedBattles > 0) {
        std::cout << "solved positions: win " << report.solved[0] << ", lost " << report.solved[1]
                  << ", unknown " << report.solved[2] << '\n';
    }
    if (!report.firstFailure.empty()) {
        std::cout << "first violation: " << report.firstFailure;
    }
    if (showUnfinished && !report.firstUnfinished.empty()) {
        std::cout << "first unfinished battle:\n" << report.firstUnfinished;
    }
    // Only violations fail the run; lost or unfinished battles alone still return 0.
    return report.violations == 0 ? 0 : 1;
}
