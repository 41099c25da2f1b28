/*
 * Turns a mouse press into a battle move and the computer's replies. A left press goes from pixels
 * to a square, leftPressOn classifies it without changing anything, commandCurrentUnit carries
 * that verdict out, and runEnemyPhase plays on until a player-side unit is current again. The
 * steps share state.currentUnit, which passTurn and playEnemyTurn move on. Once a step returns
 * true it has closed the view, and the caller must stop there, without even a redraw.
 */
#include "Commands.h"

#include "Combat.h"
#include "EnemyTurn.h"
#include "Notices.h"
#include "Turns.h"

namespace vg {

namespace {

constexpr std::int32_t giftHpThreshold = 5;  // giving needs more hp than this
constexpr double giftShare = 0.25;

// For fixed texts only. Texts with names or numbers go through showFormatted, which uses the
// state's message buffer.
void show(BattleView& view, const char* text, const char* caption,
          NoticeStyle style = NoticeStyle::Ok) {
    view.showNotice(Notice{text, caption, style});
}

// References to the current unit taken before this call still name the unit that has just acted.
void passTurn(BattleState& state) {
    state.currentUnit = endTurn(state);
}

bool onPlayArea(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < Board::playSize && y >= 0 && y < Board::playSize;
}

// A friend: a quarter of the current unit's hp, and the turn ends.
void giveHealth(BattleState& state, BattleView& view, Unit& current, Unit& friendUnit) {
    // Worked out once, before either hp changes, so the giver loses exactly what the friend gains:
    // 20 hp gives 5 and keeps 15.
    const std::int32_t gift = scaleBy(current.hp, giftShare);
    friendUnit.hp += gift;
    current.hp -= gift;
    showFormatted(state, view, "The Giving of the Health!", NoticeStyle::Ok, "%s gave %d HP to %s",
                  current.name, static_cast<int>(gift), friendUnit.name);
    passTurn(state);
}

// An enemy next to the current unit. Returns true when the attack won the battle.
bool attack(BattleState& state, BattleView& view, Unit& current, Unit& enemy) {
    current.charge = 0;
    // The unit to check is the one whose id resolveAttack returns, not `enemy` by assumption, so
    // the death test and the notice follow that result.
    Unit& defender = state.unit(resolveAttack(state, view, current.id, enemy.id));
    if (defender.hp <= 0) {
        showFormatted(state, view, "Notice of Death", NoticeStyle::Ok, "%s has been slaughtered!",
                      defender.name);
        // Push Back may have moved it: removeFallen clears the square it stands on now.
        removeFallen(state, defender);
        // Read after removeFallen, which takes the dead unit out of the count. A win returns
        // without passTurn, so the attacker stays current.
        if (state.enemiesAlive == 0) {
            show(view, "You've won!", "VICTOLY");
            view.close();
            return true;
        }
    }
    passTurn(state);
    return false;
}

}  // namespace

const char* skillText(const Unit& unit) {
    if (unit.counterAttack != 0) {
        return "Counter Attack";
    }
    if (unit.statSap != 0) {
        return "Stat Sap";
    }
    if (unit.pushBack != 0) {
        return "Push Back";
    }
    if (unit.regen != 0) {
        return "Regen/Healing";
    }
    return "None";
}

std::int32_t findAdjacentEnemy(const BattleState& state, std::int32_t unitId) {
    return adjacentUnitOfSide(state, unitId, 0);
}

LeftPress leftPressOn(const BattleState& state, std::int32_t x, std::int32_t y) {
    const Cell& square = state.board.cell(x, y);
    const Unit& current = state.unit(state.currentUnit);
    // Comes before the friend test below, because the current unit is itself player-side and its
    // own square would otherwise read as Give or Pass.
    if (square.occupant == current.id) {
        return LeftPress::Wait;
    }
    if (square.occupant == 0) {
        // Range is tested before ground, so an unmarked impassable square answers NotInRange, not
        // CannotMove.
        if (square.inRange == 0) {
            return LeftPress::NotInRange;
        }
        if (square.passable == 0) {
            return LeftPress::CannotMove;
        }
        // The square the unit leaves holds no enemy, so the neighbours can be read before it moves.
        return unitOfSideNextTo(state, x, y, 0) != 0 ? LeftPress::MoveEngaged : LeftPress::Move;
    }
    const Unit& other = state.unit(square.occupant);
    if (other.isPlayer == 1) {
        // Exactly 5 hp is too little and gives Pass; 6 is the least that can give.
        return current.canGiveHealth != 0 && current.hp > giftHpThreshold ? LeftPress::Give
                                                                          : LeftPress::Pass;
    }
    return isAdjacent(state, current.id, other.id) ? LeftPress::Attack : LeftPress::EnemyOutOfReach;
}

bool commandCurrentUnit(BattleState& state, BattleView& view, std::int32_t x, std::int32_t y) {
    Unit& current = state.unit(state.currentUnit);
    // On an empty square the occupant is 0 and this is merely table entry 0. Only Give and Attack
    // use it, and leftPressOn returns those for occupied squares alone.
    Unit& other = state.unit(state.board.cell(x, y).occupant);
    switch (leftPressOn(state, x, y)) {
    case LeftPress::Wait:
        ++current.charge;
        passTurn(state);
        break;
    case LeftPress::Move:
        moveUnit(state, current, x, y);
        passTurn(state);
        break;
    case LeftPress::MoveEngaged:
        // Next to an enemy the unit keeps its turn but may only attack, give or wait now.
        moveUnit(state, current, x, y);
        // Without marks leftPressOn answers NotInRange for every empty square, which is what stops
        // a second move in the same turn.
        clearRangeMarks(state);
        break;
    case LeftPress::Give:
        giveHealth(state, view, current, other);
        break;
    case LeftPress::Pass:
        passTurn(state);
        break;
    case LeftPress::Attack:
        return attack(state, view, current, other);
    case LeftPress::NotInRange:
        show(view, "Out of range", "NO");
        break;
    case LeftPress::CannotMove:
        show(view, "Cannot move", "Nope");
        break;
    case LeftPress::EnemyOutOfReach:
        show(view, "Out of Range!", "BOO");
        break;
    }
    return false;
}

bool runEnemyPhase(BattleState& state, BattleView& view) {
    // Runs no round at all when a refusal or MoveEngaged has left the player's unit current.
    while (state.unit(state.currentUnit).isPlayer == 0) {
        view.beforeEnemyTurn(state.currentUnit);
        state.currentUnit = playEnemyTurn(state, view);
        // Must be checked after each turn: with no player-side unit left, none could become
        // current to end the loop, and playEnemyTurn needs one alive.
        if (state.playersAlive == 0) {
            show(view, "Game Over", "YOU LOSE");
            view.close();
            return true;
        }
    }
    return false;
}

void handleLeftClick(BattleState& state, BattleView& view, std::int32_t px, std::int32_t py) {
    const std::int32_t x = squareFromPixel(px);
    const std::int32_t y = squareFromPixel(py);
    // The pixel signs need their own test because division rounds toward zero: -30 / 60 is 0,
    // which would pass as the first column.
    if (px < 0 || py < 0 || !onPlayArea(x, y)) {
        return;  // the client area only reports presses on the play area
    }
    if (commandCurrentUnit(state, view, x, y)) {
        return;  // won: the view is closed, nothing more may happen
    }
    if (runEnemyPhase(state, view)) {
        return;  // lost: likewise
    }
    view.redraw();
}

void handleRightClick(BattleState& state, BattleView& view, std::int32_t px, std::int32_t py) {
    const std::int32_t x = squareFromPixel(px);
    const std::int32_t y = squareFromPixel(py);
    if (px < 0 || py < 0 || !onPlayArea(x, y)) {
        return;
    }
    const std::int32_t occupant = state.board.cell(x, y).occupant;
    if (occupant > 0) {
        const Unit& unit = state.unit(occupant);
        showFormatted(state, view, "Unit Information", NoticeStyle::OkTopmost,
                      "Player Name: %s, HP: %d, Attack: %d, Defense: %d,  Movement:%d,  Special "
                      "Skill: %s, Charge: %d",
                      unit.name, static_cast<int>(unit.hp), static_cast<int>(unit.attack),
                      static_cast<int>(unit.defense), static_cast<int>(reachOf(unit.movement)),
                      skillText(unit), static_cast<int>(unit.charge));
    }
    view.redraw();
}

}  // namespace vg
