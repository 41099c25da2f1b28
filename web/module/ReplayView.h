// The page's battle played again from its record (resumed, taken back, a step of a shared
// battle's replay): no dialog, no picture and no pause on the way, and each notice kept as the
// page's log holds it, so that the log can be filled again with what the battle showed.
#pragma once

#include "BattleState.h"
#include "BattleView.h"

#include <string>
#include <vector>

namespace vg::web {

struct LoggedNotice {
    std::string caption;
    std::string text;       // a copy: the rules write many notices into one buffer
    bool computer = false;  // shown while a computer-side unit played its turn
    bool question = false;  // File > Exit's question, which is in no log
};

// Whether a notice shown now comes while a computer-side unit plays its turn: the current unit is
// then that unit. The end notices come after the last unit of a side has fallen, and are never of
// a turn.
bool duringComputerTurn(const BattleState& state);

class ReplayView final : public BattleView {
public:
    // `state` is the battle being replayed; it must outlive the view.
    explicit ReplayView(const BattleState& state) : state(state) {}

    // Keeps the notice and answers Yes, as a record's Exit was answered.
    bool showNotice(const Notice& notice) override;
    void redraw() override {}
    void close() override { closed = true; }

    std::vector<LoggedNotice> notices;
    bool closed = false;  // the battle has ended

private:
    const BattleState& state;
};

}  // namespace vg::web
