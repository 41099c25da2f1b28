// What the player can be told before a press: what a left press would do, and where the
// computer's units could strike. Both come from the rules themselves: the forecast is the real
// command run on a copy of the state, never a second account of the rules.
#pragma once

#include "BattleState.h"
#include "Commands.h"

#include <string>
#include <vector>

namespace vg {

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
// begin: it never tells what the computer will do.
struct Forecast {
    LeftPress press = LeftPress::Wait;
    std::vector<ForecastNotice> notices;  // every notice the command would show, in order
    std::vector<UnitChange> units;        // the units it would change in any field, by id
    bool won = false;                     // it would win the battle (the end notice is among them)
    // What the attack's numbers leave out, where the press is one (attackerId 0 otherwise).
    AttackReport attack;
    std::int32_t nextUnit = 0;  // the unit current after it: the same one when it keeps the turn
};

// What a left press on square (x, y) would do. Leaves `state` as it is. Same precondition as
// leftPressOn: (x, y) lies in the play area and the current unit is a living player-side unit.
Forecast forecastLeftPress(const BattleState& state, std::int32_t x, std::int32_t y);

// A square of the board.
struct Square {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Square&, const Square&) = default;
};

// The squares of the play area that unit `unitId` could strike in its next turn if nothing stood
// in its way: its walk of reachOf(movement) squares and then a blow at a neighbour, so every
// square at a distance of 1 to reach + 1 (|dx| + |dy|). Column by column, as the rules scan the
// board. Empty for a fallen unit.
std::vector<Square> strikeReach(const BattleState& state, std::int32_t unitId);

}  // namespace vg
