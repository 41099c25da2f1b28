// A BattleView that keeps every call in order, so a test can assert the exact sequence of
// redraws, notices and the close request.
#pragma once

#include "BattleView.h"

#include <ostream>
#include <string>
#include <vector>

namespace vg::test {

// One recorded call. Redraws and closes leave the caption and text empty and the style at Ok, so
// two events of such a kind compare equal.
struct ViewEvent {
    enum class Kind { Notice, Redraw, Close };

    Kind kind;
    NoticeStyle style = NoticeStyle::Ok;
    std::string caption;
    std::string text;

    // Compares all four fields: notices with the same words but another style differ.
    friend bool operator==(const ViewEvent&, const ViewEvent&) = default;
};

inline ViewEvent noticeEvent(std::string caption, std::string text,
                             NoticeStyle style = NoticeStyle::Ok) {
    return ViewEvent{ViewEvent::Kind::Notice, style, std::move(caption), std::move(text)};
}
inline ViewEvent redrawEvent() {
    return ViewEvent{ViewEvent::Kind::Redraw, NoticeStyle::Ok, {}, {}};
}
inline ViewEvent closeEvent() {
    return ViewEvent{ViewEvent::Kind::Close, NoticeStyle::Ok, {}, {}};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in ViewEvent's namespace; it
// makes failed comparisons readable.
inline void PrintTo(const ViewEvent& event, std::ostream* out) {
    switch (event.kind) {
    case ViewEvent::Kind::Redraw:
        *out << "redraw";
        break;
    case ViewEvent::Kind::Close:
        *out << "close";
        break;
    case ViewEvent::Kind::Notice: {
        // Whatever is neither Ok nor OkTopmost prints as YesNo, so a new style needs its own
        // branch here.
        const char* style = event.style == NoticeStyle::Ok          ? "Ok"
                            : event.style == NoticeStyle::OkTopmost ? "OkTopmost"
                                                                    : "YesNo";
        *out << "notice[" << style << "] \"" << event.caption << "\": \"" << event.text << "\"";
        break;
    }
    }
}

class RecordingView final : public BattleView {
public:
    // Stores the words as strings of its own and answers false to each notice, YesNo ones
    // included.
    bool showNotice(const Notice& notice) override {
        events.push_back(noticeEvent(notice.caption, notice.text, notice.style));
        return false;
    }
    void redraw() override { events.push_back(redrawEvent()); }
    void close() override { events.push_back(closeEvent()); }

    // Oldest first, and not cleared between calls; a test that wants a fresh sequence takes a new
    // view.
    std::vector<ViewEvent> events;
};

}  // namespace vg::test
