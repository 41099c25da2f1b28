// The player's mouse commands: a left press commands the current unit, a right press shows the
// information box of the unit on the pressed square.
#pragma once

#include "BattleState.h"
#include "BattleView.h"

namespace vg {

// Board column of a horizontal client-area pixel, or row of a vertical one (v / 60). Presses in
// the client area are never negative and the client area is smaller than the 720 x 720 play area,
// so every press names a square of the play area.
constexpr std::int32_t squareFromPixel(std::int32_t v) {
    return v / Board::squarePixels;
}

// What a left press on a square of the play area would do for the current unit. handleLeftClick
// acts on it, and whatever chooses or explains presses (the random drivers, the page) asks it
// rather than working it out again.
enum class LeftPress {
    Wait,             // the unit's own square: its charge goes up by one and its turn ends
    Move,             // a marked, passable, empty square: it moves there and its turn ends
    MoveEngaged,      // the same, but next to an enemy: it moves and keeps its turn, unmarked
    Give,             // a friend, and the unit can give: a quarter of its hp; its turn ends
    Pass,             // a friend, and the unit cannot give: its turn ends without a word
    Attack,           // a computer-side unit next to it: the attack, then its turn ends
    NotInRange,       // an empty square without a mark: "Out of range"
    CannotMove,       // a marked square no unit may enter: "Cannot move"
    EnemyOutOfReach,  // a computer-side unit not next to it: "Out of Range!"
};

// Precondition: (x, y) lies in the play area and the current unit is a living player-side unit.
LeftPress leftPressOn(const BattleState& state, std::int32_t x, std::int32_t y);

// True for the kinds that leave the state as it was and keep the unit's turn.
constexpr bool isRefusal(LeftPress press) {
    return press == LeftPress::NotInRange || press == LeftPress::CannotMove ||
           press == LeftPress::EnemyOutOfReach;
}

// The skill the information box names: the first of Counter Attack, Stat Sap, Push Back and
// Regen/Healing whose flag is set, else "None". Giving health has no skill text of its own.
const char* skillText(const Unit& unit);

// The id of a computer-side unit on one of the four squares next to `unitId` (right, left, below,
// above, the first found), or 0.
std::int32_t findAdjacentEnemy(const BattleState& state, std::int32_t unitId);

// Plays computer-side turns while a computer-side unit is current, telling the view before each
// (beforeEnemyTurn). Returns true when the battle was lost, in which case the end notice has been
// shown and the view closed.
bool runEnemyPhase(BattleState& state, BattleView& view);

// The current unit's command for a left press on square (x, y) of the play area, without the
// computer's turns that may follow it and without the redraw: what handleLeftClick does first.
// Returns true when it won the battle, in which case the end notice has been shown and the view
// closed. Same precondition as leftPressOn.
bool commandCurrentUnit(BattleState& state, BattleView& view, std::int32_t x, std::int32_t y);

// A left-button press at client-area pixel (px, py): the current unit waits, moves, gives health
// or attacks, then the computer plays and the board is redrawn. Precondition: the current unit is
// a living player-side unit and the view has not been closed.
void handleLeftClick(BattleState& state, BattleView& view, std::int32_t px, std::int32_t py);

// The window's File > Exit question; Yes ends the battle.
inline constexpr Notice exitQuestion{"Quit the Program?", "Exit", NoticeStyle::YesNo};

// A right-button press: shows the information box of the unit on the square, then redraws.
// Changes nothing in the state.
void handleRightClick(BattleState& state, BattleView& view, std::int32_t px, std::int32_t py);

}  // namespace vg
