// libFuzzer target: arbitrary bytes as a battle record's text, as a shared link or the page's
// storage hands one over. The reader must answer every text either with commands or with one
// sentence; what it accepts must be the very text its commands write in its format, its check
// (format 2) over those commands, and must replay with the battle's invariants holding after every
// command; no damage of an accepted record of format 2 reads. The search, on a small budget, is
// asked about the battle after its commands: a winning line must play to the victory with the
// invariants holding. Any crash, leak or undefined behaviour is a finding too.
#include "CommandCode.h"
#include "FuzzSupport.h"
#include "Invariants.h"
#include "Record.h"
#include "RecordDamage.h"
#include "Solve.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using vg::fuzz::fail;
using vg::fuzz::setUpBattle;

// Stands in for the page's view: notes the end, after which nothing may reach it.
class EndView final : public vg::BattleView {
public:
    bool showNotice(const vg::Notice&) override {
        calledAfterEnd = calledAfterEnd || ended;
        return true;
    }
    void redraw() override { calledAfterEnd = calledAfterEnd || ended; }
    void close() override {
        calledAfterEnd = calledAfterEnd || ended;
        ended = true;
    }
    bool ended = false;
    bool calledAfterEnd = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vg::RecordReading reading = vg::readRecord(text);
    if (!reading.ok()) {
        const std::string& e = reading.error;
        if ((e.rfind("The record", 0) != 0 && e.rfind("This record", 0) != 0) || e.back() != '.' ||
            e.find('\n') != std::string::npos) {
            fail("not one sentence about the record: " + e);
        }
        if (!reading.commands.empty() || reading.ended) {
            fail("a refused record gave commands: " + e);
        }
        return 0;
    }
    const bool formatOne = text.rfind("1~", 0) == 0;
    if ((formatOne ? vg::formatOneText(reading.commands) : vg::recordText(reading.commands)) !=
        text) {
        fail("an accepted record is not the text its commands write: " + std::string(text));
    }
    vg::BattleState state = setUpBattle();
    EndView view;
    for (const vg::Command& command : reading.commands) {
        if (view.ended) {
            fail("an accepted record has a command after the end: " + std::string(text));
        }
        vg::playCommand(state, view, command);
        for (const std::string& problem : vg::findViolations(state, setUpBattle(), !view.ended)) {
            fail("invariant violated: " + problem + " in " + std::string(text));
        }
    }
    if (view.calledAfterEnd || view.ended != reading.ended) {
        fail("the battle did not end where the reader said: " + std::string(text));
    }
    // Format 1's check is over the final state only: other battles that end so read too.
    if (!formatOne) {
        const std::string check(text.substr(text.rfind('~') + 1));
        if (std::strtoull(check.c_str(), nullptr, 16) != vg::recordCheck(reading.commands, state)) {
            fail("an accepted record's check is not over its commands: " + std::string(text));
        }
        // Only the seeds and what a fuzzer could never reach by chance (a check of 64 bits) are
        // accepted, so each is damaged in every way at its small cost.
        for (const vg::test::DamagedRecord& damaged :
             vg::test::damagedRecords(text, vg::commandAlphabet)) {
            if (vg::readRecord(damaged.text).ok()) {
                fail("a damaged record reads (" + damaged.how + "): " + damaged.text);
            }
        }
    }
    if (view.ended) {
        return 0;  // no command follows the end; the sim says win or lost without a search
    }
    // Small: every input is searched, and the fuzzer's worth is in the number of inputs.
    constexpr std::int64_t budget = 300;
    const vg::Solution solution = vg::solve(state, vg::SolveOptions{budget, true});
    if (solution.positions > budget ||
        (solution.verdict != vg::Verdict::Win && !solution.line.empty())) {
        fail("the search went over its budget or gave a line without a win: " + std::string(text));
    }
    EndView lineView;
    for (const vg::Command& command : solution.line) {
        if (lineView.ended) {
            fail("a winning line goes on after the end: " + std::string(text));
        }
        vg::playCommand(state, lineView, command);
        for (const std::string& problem :
             vg::findViolations(state, setUpBattle(), !lineView.ended)) {
            fail("invariant violated along a winning line: " + problem + " in " +
                 std::string(text));
        }
    }
    if (solution.verdict == vg::Verdict::Win && (!lineView.ended || state.enemiesAlive != 0)) {
        fail("a winning line does not win: " + std::string(text));
    }
    return 0;
}
