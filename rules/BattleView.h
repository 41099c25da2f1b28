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

// What one attack came to beyond its notices' numbers: the damage a Push Back added where the
// defender could not be pushed, and whether the counter-attack's floor held the attacker at 1 hit
// point. (x, y) is the square that blocked the push; it may lie outside the board.
struct AttackReport {
    std::int32_t attackerId = 0;
    std::int32_t defenderId = 0;
    std::int32_t pushBlockedDamage = 0;  // 0 where the push moved the defender, or none came
    std::int32_t blockedX = 0;
    std::int32_t blockedY = 0;
    std::int32_t counterDamage = 0;  // 0 where the defender did not strike back
    bool counterFloored = false;     // the counter-attack would have left less than 1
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

    // Called once an attack is settled, before the caller handles a death, with what its notices
    // do not say (the forecast tells the player). Nothing in the rules depends on it; by default it
    // does nothing.
    virtual void attackSettled(const AttackReport& /*report*/) {}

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
