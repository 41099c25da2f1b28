// libFuzzer target: arbitrary bytes as a vellumgard-sim script. Whatever the reader accepts is
// played, and the battle's invariants are checked after every command; any violation, crash,
// leak or undefined behaviour is a finding.
#include "FuzzSupport.h"
#include "Invariants.h"
#include "Script.h"

#include <cstdint>
#include <sstream>
#include <string>

using vg::fuzz::fail;
using vg::fuzz::setUpBattle;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    std::ostringstream err;
    bool closed = false;
    const int status =
        vg::sim::runScript(in, out, err, [&](const vg::BattleState& state, bool isClosed) {
            closed = isClosed;
            for (const std::string& problem : vg::findViolations(state, setUpBattle(), !closed)) {
                fail("invariant violated: " + problem);
            }
        });

    const std::string printed = out.str();
    const std::string errors = err.str();
    if (status == vg::sim::exitOk && !errors.empty()) {
        fail("exit status 0 with an error message: " + errors);
    }
    if (status == vg::sim::exitBadScript &&
        (errors.rfind("vellumgard-sim: line ", 0) != 0 || errors.back() != '\n')) {
        fail("malformed error message: " + errors);
    }
    if (status != vg::sim::exitOk && status != vg::sim::exitBadScript) {
        fail("unexpected exit status " + std::to_string(status));
    }
    if (closed && (printed.size() < 6 || printed.compare(printed.size() - 6, 6, "close\n") != 0)) {
        fail("output continued after close");
    }
    return 0;
}
