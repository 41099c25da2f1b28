// The only way the battle rules reach the window system.
#pragma once

#include <cstdint>

namespace vg {

enum class NoticeStyle {
    Ok,         // one OK button
    OkTopmost,  // one OK button, above all other windows and brought to the foreground
    YesNo,      // Yes and No buttons; used by the window's own Exit question, never by the rules
};

// One message for the player. `text` is a constant text or the state's messageBuffer; `caption`
// is always a constant text. Both must stay valid until showNotice returns.
struct Notice {
    const char* text;
    const char* caption;
    NoticeStyle style;
};

class BattleView {
public:
    // Shows the notice as a modal box and returns once the player has dismissed it; true when the
    // answer was Yes. The rules never look at the answer.
    virtual bool showNotice(const Notice& notice) = 0;

    // Draws the whole board into the off-screen buffer and marks the window for repainting.
    virtual void redraw() = 0;

    // Asks the main window to close. The rules make no further call on the view afterwards, and
    // the window may already be gone when this returns.
    virtual void close() = 0;

    // Called by the computer's turns just before computer-side unit `unitId` plays its turn, so
    // that a view may show the battle as it stands first (the browser edition paces the computer's
    // turns with it). Nothing in the rules depends on it; by default it does nothing.
    virtual void beforeEnemyTurn(std::int32_t /*unitId*/) {}

    // Called by the computer's turns as computer-side unit `unitId` steps onto square (x, y) of its
    // walk, once for each square in the order it passes them, so that a view may tell the walk
    // (the reply shown before a press keeps it). Nothing in the rules depends on it.
    virtual void enemyStepped(std::int32_t /*unitId*/, std::int32_t /*x*/, std::int32_t /*y*/) {}

    // Called by the computer's turns just before computer-side unit `unitId` strikes player-side
    // unit `targetId`, for the same purpose.
    virtual void enemyStrikes(std::int32_t /*unitId*/, std::int32_t /*targetId*/) {}

protected:
    ~BattleView() = default;
};

}  // namespace vg
