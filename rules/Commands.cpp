#include "Commands.h"

#include "Combat.h"
#include "EnemyTurn.h"
#include "Notices.h"
#include "Turns.h"

namespace vg {

namespace {

constexpr std::int32_t giftHpThreshold = 5;  // giving needs more hp than this
constexpr double giftShare = 0.25;

void show(BattleView& view, const char* text, const char* caption,
          NoticeStyle style = NoticeStyle::Ok) {
    view.showNotice(Notice{text, caption, style});
}

void passTurn(BattleState& state) {
    state.currentUnit = endTurn(state);
}

// The skill the information box names: the first of these flags that is set.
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

bool onPlayArea(std::int32_t x, std::int32_t y) {
    return x >= 0 && x < Board::playSize && y >= 0 && y < Board::playSize;
}

void moveTo(BattleState& state, Unit& unit, std::int32_t x, std::int32_t y) {
    state.board.cell(unit.x, unit.y).occupant = 0;
    unit.x = x;
    unit.y = y;
    unit.anchorX = anchorOf(x);
    unit.anchorY = anchorOf(y);
    state.board.cell(x, y).occupant = unit.id;
}

// An empty square: move there when it is marked and passable, else refuse.
void commandMove(BattleState& state, BattleView& view, Unit& current, std::int32_t x,
                 std::int32_t y) {
    const Cell& square = state.board.cell(x, y);
    if (square.inRange == 0) {
        show(view, "Out of range", "NO");
        return;
    }
    if (square.passable == 0) {
        show(view, "Cannot move", "Nope");
        return;
    }
    moveTo(state, current, x, y);
    // Next to an enemy the unit keeps its turn but may only attack, give or wait now.
    if (findAdjacentEnemy(state, current.id) != 0) {
        clearRangeMarks(state);
    } else {
        passTurn(state);
    }
}

// A friend: a quarter of the current unit's hp when it can give, and the turn ends either way.
void commandGive(BattleState& state, BattleView& view, Unit& current, Unit& friendUnit) {
    if (current.canGiveHealth != 0 && current.hp > giftHpThreshold) {
        const std::int32_t gift = scaleBy(current.hp, giftShare);
        friendUnit.hp += gift;
        current.hp -= gift;
        showFormatted(state, view, "The Giving of the Health!", NoticeStyle::Ok,
                      "%s gave %d HP to %s", current.name, static_cast<int>(gift), friendUnit.name);
    }
    passTurn(state);
}

// An enemy: attack it when adjacent. Returns true when the attack won the battle.
bool commandAttack(BattleState& state, BattleView& view, Unit& current, Unit& enemy) {
    if (!isAdjacent(state, current.id, enemy.id)) {
        show(view, "Out of Range!", "BOO");
        return false;
    }
    current.charge = 0;
    Unit& defender = state.unit(resolveAttack(state, view, current.id, enemy.id));
    if (defender.hp <= 0) {
        showFormatted(state, view, "Notice of Death", NoticeStyle::Ok, "%s has been slaughtered!",
                      defender.name);
        // Push Back may have moved it: clear the square it stands on now.
        state.board.cell(defender.x, defender.y).occupant = 0;
        state.turnQueue.removeId(defender.id);
        --state.enemiesAlive;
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

std::int32_t findAdjacentEnemy(const BattleState& state, std::int32_t unitId) {
    return adjacentUnitOfSide(state, unitId, 0);
}

bool runEnemyPhase(BattleState& state, BattleView& view) {
    while (state.unit(state.currentUnit).isPlayer == 0) {
        state.currentUnit = playEnemyTurn(state, view);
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
    if (px < 0 || py < 0 || !onPlayArea(x, y)) {
        return;  // the client area only reports presses on the play area
    }
    const std::int32_t occupant = state.board.cell(x, y).occupant;
    Unit& current = state.unit(state.currentUnit);

    if (occupant == state.currentUnit) {
        ++current.charge;  // waiting
        passTurn(state);
    } else if (occupant == 0) {
        commandMove(state, view, current, x, y);
    } else if (state.unit(occupant).isPlayer == 1) {
        commandGive(state, view, current, state.unit(occupant));
    } else if (commandAttack(state, view, current, state.unit(occupant))) {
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
