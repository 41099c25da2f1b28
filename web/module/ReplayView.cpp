/*
 * Turns the notices raised during a replay into log entries, answering each at once.
 */
#include "ReplayView.h"

namespace vg::web {

bool duringComputerTurn(const BattleState& state) {
    return state.unit(state.currentUnit).isPlayer == 0 && state.playersAlive > 0 &&
           state.enemiesAlive > 0;
}

bool ReplayView::showNotice(const Notice& notice) {
    // The turn is judged now, because currentUnit changes as the replay goes on.
    notices.push_back({notice.caption, notice.text, duringComputerTurn(state),
                       notice.style == NoticeStyle::YesNo});
    return true;
}

}  // namespace vg::web
