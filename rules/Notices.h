// Formatting a notice into the state's one message buffer and showing it from there.
#pragma once

#include "BattleState.h"
#include "BattleView.h"

#include <cstdio>

namespace vg {

// Formats into messageBuffer with the bounded form (a longer text would be cut, never overrun the
// buffer) and shows it with the given caption and style.
template <typename... Args>
void showFormatted(BattleState& state, BattleView& view, const char* caption, NoticeStyle style,
                   const char* format, Args... args) {
    std::snprintf(state.messageBuffer.data(), state.messageBuffer.size(), format, args...);
    view.showNotice(Notice{state.messageBuffer.data(), caption, style});
}

}  // namespace vg
