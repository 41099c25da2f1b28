// What the player can be told before a press: what a left press would do, what the computer's
// turns after it would do, and where the computer's units could strike. All come from the rules
// themselves: the forecast and the reply are the real command and the real press run on a copy of
// the state, never a second account of the rules.
#pragma once

#include "BattleState.h"
#include "Commands.h"

#include <string>
#include <vector>

namespace vg {

// A square of the board.
struct Square {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Square&, const Square&) = default;
};

// One notice the press would show.
struct ForecastNotice {
    std::string caption;
    std::string text;

    friend bool operator==(const ForecastNotice&, const ForecastNotice&) = default;
};

// A unit the press would change: as it is now, and as the command would leave it.
struct UnitChange {
    Unit before;
    Unit after;
};

// The outcome of the current unit's command alone, stopped where the computer's turns would
// begin. Of those turns it tells one thing: which computer-side units strike the unit in them, so
// that a move ending where one will strike can say so.
struct Forecast {
    LeftPress press = LeftPress::Wait;
    std::vector<ForecastNotice> notices;  // every notice the command would show, in order
    std::vector<UnitChange> units;        // the units it would change in any field, by id
    bool won = false;                     // it would win the battle (the end notice is among them)
    // What the attack's numbers leave out, where the press is one (attackerId 0 otherwise).
    AttackReport attack;
    std::int32_t nextUnit = 0;  // the unit current after it: the same one when it keeps the turn
    // The computer-side units that strike the commanded unit in the computer's turns that follow
    // the press at once, in the order they strike; empty where a player-side unit plays next.
    std::vector<std::int32_t> struckBy;
};

// What a left press on square (x, y) would do. Leaves `state` as it is. Same precondition as
// leftPressOn: (x, y) lies in the play area and the current unit is a living player-side unit.
Forecast forecastLeftPress(const BattleState& state, std::int32_t x, std::int32_t y);

// A notice of the whole press, and whose turn shows it: the player-side unit pressed for, or the
// computer-side unit playing its turn. "Game Over" comes in the turn whose blow decided it.
struct ReplyNotice {
    std::int32_t turn = 0;  // unit id
    ForecastNotice notice;

    friend bool operator==(const ReplyNotice&, const ReplyNotice&) = default;
};

// One computer-side unit's turn after the press.
struct ReplyTurn {
    std::int32_t unitId = 0;
    std::vector<Square> walk;         // the squares it steps onto, in order; empty where it stays
    std::int32_t target = 0;          // the player-side unit it strikes, or 0 where it strikes none
    std::int32_t targetHpBefore = 0;  // the target's hp as the blow falls, and as the turn
    std::int32_t targetHpAfter = 0;   // leaves it (0 and 0 without a target)

    friend bool operator==(const ReplyTurn&, const ReplyTurn&) = default;
};

// The whole of a left press: the current unit's command and every computer-side turn that follows
// it before a player-side unit's turn comes, as handleLeftClick plays them.
struct Reply {
    LeftPress press = LeftPress::Wait;
    std::vector<ReplyNotice> notices;  // every notice of the press, in order, the computer's too
    std::vector<ReplyTurn> turns;      // the computer's turns, in the order they come
    std::vector<UnitChange> units;     // the units it would change in any field, by id
    bool won = false;                  // the press wins the battle
    bool lost = false;                 // the computer's turns after it lose the battle
    std::int32_t nextUnit = 0;  // the player-side unit whose turn comes after it; 0 once it ends
};

// What a left press on square (x, y) would do, the computer's reply included: the real press,
// handleLeftClick, on a copy of the state. Leaves `state` as it is. Same precondition as
// forecastLeftPress.
Reply replyToLeftPress(const BattleState& state, std::int32_t x, std::int32_t y);

// The squares of the play area that unit `unitId` could strike in its next turn if nothing stood
// in its way: its walk of reachOf(movement) squares and then a blow at a neighbour, so every
// square at a distance of 1 to reach + 1 (|dx| + |dy|). Column by column, as the rules scan the
// board. Empty for a fallen unit.
std::vector<Square> strikeReach(const BattleState& state, std::int32_t unitId);

}  // namespace vg
