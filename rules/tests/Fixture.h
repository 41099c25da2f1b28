// Small hand-made boards for rule tests: a fresh state with only the units and terrain a case
// needs, written the way the rules keep them (occupant, coordinates and anchors agreeing).
#pragma once

#include "BattleState.h"

#include <cstdlib>
#include <initializer_list>

namespace vg::test {

struct UnitFigures {
    std::int32_t hp = 100;
    std::int32_t attack = 50;
    std::int32_t defense = 20;
    std::int32_t movement = 26;
    std::int32_t charge = 0;
};

class Fixture {
public:
    // Puts unit `id` on (x, y) with the given side and statistics; its name is "U<id>".
    Unit& place(std::int32_t id, std::int32_t x, std::int32_t y, bool player,
                UnitFigures figures = {}) {
        Unit& unit = state.unit(id);
        unit.id = id;
        unit.name = names[id];
        unit.isPlayer = player ? 1 : 0;
        unit.hp = figures.hp;
        unit.attack = figures.attack;
        unit.defense = figures.defense;
        unit.movement = figures.movement;
        unit.charge = figures.charge;
        unit.x = x;
        unit.y = y;
        unit.anchorX = anchorOf(x);
        unit.anchorY = anchorOf(y);
        state.board.cell(x, y).occupant = id;
        return unit;
    }

    // Sets the terrain of a square, impassable for Mountain and Water as the set-up makes it.
    void terrain(std::int32_t x, std::int32_t y, Terrain terrain) {
        Cell& cell = state.board.cell(x, y);
        cell.terrain = terrain;
        cell.passable = (terrain == Terrain::Mountain || terrain == Terrain::Water) ? 0 : 1;
    }

    // Marks the movement range of unit `id` as an end of turn would: every square of the board at
    // a distance of 1 to its reach.
    void markRange(std::int32_t id) {
        const Unit& u = state.unit(id);
        const std::int32_t reach = u.movement / 10;
        for (std::int32_t dx = -reach; dx <= reach; ++dx) {
            for (std::int32_t dy = -reach; dy <= reach; ++dy) {
                const std::int32_t d = std::abs(dx) + std::abs(dy);
                if (d >= 1 && d <= reach && Board::contains(u.x + dx, u.y + dy)) {
                    state.board.cell(u.x + dx, u.y + dy).inRange = 1;
                }
            }
        }
    }

    void queue(std::initializer_list<std::int32_t> ids) {
        for (std::int32_t id : ids) {
            state.turnQueue.append(id);
        }
    }

    Unit& unit(std::int32_t id) { return state.unit(id); }
    Cell& cell(std::int32_t x, std::int32_t y) { return state.board.cell(x, y); }

    BattleState state;

private:
    static constexpr const char* names[] = {"U0", "U1", "U2", "U3",  "U4",  "U5",  "U6",
                                            "U7", "U8", "U9", "U10", "U11", "U12", "U13"};
};

}  // namespace vg::test
