#include "ReplayView.h"

#include "WebView.h"

namespace vg::web {

bool ReplayView::showNotice(const Notice& notice) {
    notices.push_back({notice.caption, notice.text, duringComputerTurn(state),
                       notice.style == NoticeStyle::YesNo});
    return true;
}

}  // namespace vg::web
