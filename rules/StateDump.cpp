#include "StateDump.h"

#include <ostream>

namespace vg {

void writeStateDump(const BattleState& state, std::ostream& out) {
    out << "state\tcurrent=" << state.currentUnit << "\tplayers=" << state.playersAlive
        << "\tenemies=" << state.enemiesAlive << "\tqueue=";
    const char* separator = "";
    for (std::int32_t id : state.turnQueue.ids()) {
        out << separator << id;
        separator = ",";
    }
    out << '\n';

    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const Unit& u = state.unit(id);
        out << "unit\t" << id << "\thp=" << u.hp << "\tattack=" << u.attack
            << "\tdefense=" << u.defense << "\tmovement=" << u.movement << "\tx=" << u.x
            << "\ty=" << u.y << "\tanchorX=" << u.anchorX << "\tanchorY=" << u.anchorY
            << "\tcharge=" << u.charge << '\n';
    }

    out << "marks\t";
    separator = "";
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            if (state.board.cell(x, y).inRange != 0) {
                out << separator << x << ',' << y;
                separator = " ";
            }
        }
    }
    out << '\n';

    out << "occupants\t";
    separator = "";
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            const std::int32_t o = state.board.cell(x, y).occupant;
            if (o != 0) {
                out << separator << x << ',' << y << '=' << o;
                separator = " ";
            }
        }
    }
    out << '\n';
}

}  // namespace vg
