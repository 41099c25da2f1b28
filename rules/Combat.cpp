#include "Combat.h"

#include "Notices.h"

#include <cstdlib>

namespace vg {

namespace {

constexpr std::int32_t statSapAttackDrop = 5;
constexpr std::int32_t statSapDefenseDrop = 5;
constexpr std::int32_t statSapMovementDrop = 3;
constexpr std::int32_t statSapMovementFloor = 10;  // one square
constexpr double regenShare = 0.5;
constexpr double pushBlockedShare = 0.5;
constexpr std::int32_t counterAttackHpFloor = 1;

void applyStatSap(Unit& defender) {
    defender.defense -= statSapDefenseDrop;
    if (defender.defense < 0) {
        defender.defense = 0;
    }
    defender.attack -= statSapAttackDrop;
    if (defender.attack < 0) {
        defender.attack = 0;
    }
    defender.movement -= statSapMovementDrop;
    if (defender.movement < statSapMovementFloor) {
        defender.movement = statSapMovementFloor;
    }
}

// Moves the defender one square on along the line from the attacker through it, when that square
// exists, is passable and is empty; otherwise charges half the damage again, which `report` notes
// with the square that blocked it.
void applyPushBack(Board& board, const Unit& attacker, Unit& defender, std::int32_t damage,
                   AttackReport& report) {
    const std::int32_t extra = scaleBy(damage, pushBlockedShare);
    const std::int32_t dx = defender.x - attacker.x;
    const std::int32_t dy = defender.y - attacker.y;
    if (std::abs(dx) + std::abs(dy) != 1) {
        return;  // not neighbours: no push and no extra damage
    }

    const std::int32_t toX = defender.x + dx;
    const std::int32_t toY = defender.y + dy;
    // A square beyond the edge of the storage is as blocked as a wall.
    if (!Board::contains(toX, toY) || board.cell(toX, toY).passable == 0 ||
        board.cell(toX, toY).occupant != 0) {
        defender.hp -= extra;
        report.pushBlockedDamage = extra;
        report.blockedX = toX;
        report.blockedY = toY;
        return;
    }

    board.cell(defender.x, defender.y).occupant = 0;
    board.cell(toX, toY).occupant = defender.id;
    defender.x = toX;
    defender.y = toY;
    defender.anchorX += dx * Board::squarePixels;
    defender.anchorY += dy * Board::squarePixels;
}

}  // namespace

std::int32_t scaleBy(std::int32_t value, double factor) {
    return static_cast<std::int32_t>(static_cast<double>(value) * factor);
}

double terrainFactor(Terrain terrain) {
    switch (terrain) {
    case Terrain::Tree:
        return 0.75;
    case Terrain::Path:
        return 1.5;
    default:
        return 1.0;
    }
}

std::int32_t applyTerrain(std::int32_t damage, Terrain terrain) {
    // Every int32_t is exact in a double, so a factor of 1 leaves the damage as it was.
    return scaleBy(damage, terrainFactor(terrain));
}

std::int32_t counterDamage(std::int32_t damage, std::int32_t charge) {
    switch (charge) {
    case 0:
        return scaleBy(damage, 0.5);
    case 1:
        return scaleBy(damage, 0.75);
    case 2:
        return damage;
    case 3:
        return scaleBy(damage, 1.25);
    case 4:
        return scaleBy(damage, 1.5);
    case 5:
        return scaleBy(damage, 1.75);
    default:
        return damage * 2;
    }
}

bool isAdjacent(const BattleState& state, std::int32_t a, std::int32_t b) {
    const Unit& first = state.unit(a);
    const Unit& second = state.unit(b);
    return std::abs(first.x - second.x) + std::abs(first.y - second.y) == 1;
}

std::int32_t resolveAttack(BattleState& state, BattleView& view, std::int32_t attackerId,
                           std::int32_t defenderId) {
    Unit& attacker = state.unit(attackerId);
    Unit& defender = state.unit(defenderId);

    view.redraw();

    // Defender's ground first, then the attacker's, truncating after each.
    std::int32_t damage = attacker.attack - defender.defense;
    damage = applyTerrain(damage, state.board.cell(defender.x, defender.y).terrain);
    damage = applyTerrain(damage, state.board.cell(attacker.x, attacker.y).terrain);

    defender.hp -= damage;
    showFormatted(state, view, "Battle Ensues!", NoticeStyle::Ok,
                  "%s attacks %s for %d points of damage!", attacker.name, defender.name,
                  static_cast<int>(damage));

    if (attacker.statSap != 0) {
        applyStatSap(defender);
    }

    if (attacker.regen != 0) {
        attacker.hp += scaleBy(attacker.attack, regenShare);
    }

    AttackReport report;
    report.attackerId = attackerId;
    report.defenderId = defenderId;
    // A defender the blow has just killed still strikes back.
    if (defender.counterAttack != 0) {
        const std::int32_t counter = counterDamage(damage, defender.charge);
        defender.charge = 0;
        attacker.hp -= counter;
        report.counterDamage = counter;
        showFormatted(state, view, "Still More Battle Ensues!", NoticeStyle::Ok,
                      "%s counterattacks %s for %d points of damage!", defender.name, attacker.name,
                      static_cast<int>(counter));
        if (attacker.hp < counterAttackHpFloor) {
            attacker.hp = counterAttackHpFloor;
            report.counterFloored = true;
        }
    }

    if (attacker.pushBack != 0) {
        applyPushBack(state.board, attacker, defender, damage, report);
    }

    view.attackSettled(report);
    return defenderId;
}

}  // namespace vg
