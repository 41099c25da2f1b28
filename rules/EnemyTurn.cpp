#include "EnemyTurn.h"

#include "Combat.h"
#include "Notices.h"
#include "Turns.h"

#include <algorithm>
#include <cstdlib>

namespace vg {

namespace {

std::int32_t distance(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    return std::abs(x1 - x2) + std::abs(y1 - y2);
}

// A square the walk cannot enter: impassable ground or a unit on it.
bool blocksWalk(const Board& board, std::int32_t x, std::int32_t y) {
    if (!Board::contains(x, y)) {
        return true;  // the walk stays between two squares of the board; this never happens
    }
    const Cell& cell = board.cell(x, y);
    return cell.passable == 0 || cell.occupant > 0;
}

// Walks `unit` toward (toX, toY): columns first, then rows, at most `steps` squares. A blocked
// column step hands the remaining steps to the rows; a blocked row step ends the walk. The view is
// told each square as the unit enters it.
void walkToward(const Board& board, BattleView& view, Unit& unit, std::int32_t toX,
                std::int32_t toY, std::int32_t steps) {
    std::int32_t left = steps;
    while (left > 0 && unit.x != toX) {
        const std::int32_t d = unit.x > toX ? -1 : 1;
        if (blocksWalk(board, unit.x + d, unit.y)) {
            break;
        }
        unit.x += d;
        unit.anchorX += d * Board::squarePixels;
        view.enemyStepped(unit.id, unit.x, unit.y);
        --left;
    }
    while (left > 0 && unit.y != toY) {
        const std::int32_t d = unit.y > toY ? -1 : 1;
        if (blocksWalk(board, unit.x, unit.y + d)) {
            break;
        }
        unit.y += d;
        unit.anchorY += d * Board::squarePixels;
        view.enemyStepped(unit.id, unit.x, unit.y);
        --left;
    }
}

}  // namespace

void TargetList::collectTargets(const Board& board, std::int32_t actingId, const UnitTable& units) {
    std::size_t next = 0;
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        const Cell* column = &board.cell(x, 0);
        // Most squares are empty; only an occupied one needs a look at its unit.
#pragma GCC unroll 12
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            const std::int32_t o = column[y].occupant;
            if (o <= 0) [[likely]] {
                continue;
            }
            const Unit& unit = units.unit(o);
            if (o != actingId && unit.isPlayer == 1 && unit.hp > 0 && next < entries.size()) {
                entries[next++] = TargetEntry{x, y, o};
            }
        }
    }
}

TargetEntry TargetList::nearestTarget(std::int32_t fromX, std::int32_t fromY,
                                      std::int32_t count) const {
    const std::int32_t searched = std::min(count, capacity);
    TargetEntry best = entries[0];
    std::int32_t bestDistance = distance(fromX, fromY, best.x, best.y);
    for (std::int32_t i = 0; i < searched; ++i) {
        const TargetEntry& entry = entries[static_cast<std::size_t>(i)];
        const std::int32_t d = distance(fromX, fromY, entry.x, entry.y);
        // "Not farther" rather than "nearer": of equally near entries the last one wins.
        if (d <= bestDistance) {
            best = entry;
            bestDistance = d;
        }
    }
    return best;
}

std::int32_t findAdjacentPlayer(const BattleState& state, std::int32_t unitId) {
    return adjacentUnitOfSide(state, unitId, 1);
}

std::int32_t playEnemyTurn(BattleState& state, BattleView& view) {
    Unit& actor = state.unit(state.currentUnit);

    state.targets.collectTargets(state.board, actor.id, state.units);
    const TargetEntry target = state.targets.nearestTarget(actor.x, actor.y, state.playersAlive);
    const std::int32_t steps = reachOf(actor.movement);

    // The actor's square stays empty until it has settled where it ends the turn.
    state.board.cell(actor.x, actor.y).occupant = 0;

    std::int32_t victimId = findAdjacentPlayer(state, actor.id);
    if (victimId == 0) {
        walkToward(state.board, view, actor, target.x, target.y, steps);
        victimId = findAdjacentPlayer(state, actor.id);
    }
    if (victimId != 0) {
        view.enemyStrikes(actor.id, victimId);
        resolveAttack(state, view, actor.id, victimId);
        Unit& victim = state.unit(victimId);
        if (victim.hp <= 0) {
            // Off the board before its notice, out of the queue and the count after it.
            state.board.cell(victim.x, victim.y).occupant = 0;
            showFormatted(state, view, "Notice of Death", NoticeStyle::Ok,
                          "%s has been sprung from the mortal coil", victim.name);
            removeFallen(state, victim);
        }
    }

    state.board.cell(actor.x, actor.y).occupant = actor.id;
    state.currentUnit = endTurn(state);
    return state.currentUnit;
}

}  // namespace vg
