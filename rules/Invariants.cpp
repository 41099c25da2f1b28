/*
 * Cross-checks the parts of a battle state that repeat one another: unit table, turn queue, board
 * squares, living counts and current unit. It tallies the queue first, then walks the units
 * against that tally and the board, then walks the board back against the units, and last compares
 * the totals. It changes nothing and keeps going after a problem, so one call can report several.
 */
#include "Invariants.h"

#include <array>

namespace vg {

namespace {

std::string square(std::int32_t x, std::int32_t y) {
    // Built by appending: GCC 12's -Wrestrict misfires on "(" + std::string at -O2 (seen in the
    // mingw-w64 build).
    std::string text = "(";
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ")";
    return text;
}

std::string unitName(std::int32_t id) {
    return "unit " + std::to_string(id);
}

}  // namespace

std::vector<std::string> findViolations(const BattleState& state, const BattleState& setUp,
                                        bool playerToAct) {
    std::vector<std::string> problems;
    std::int32_t players = 0;
    std::int32_t enemies = 0;
    // How often each id stands in the queue, indexed by the id itself.
    std::array<int, UnitTable::slots> queued{};

    for (std::int32_t id : state.turnQueue.ids()) {
        // Checked before the tally, since such an id would index outside the array.
        if (id < 1 || id > UnitTable::lastId) {
            problems.push_back("the turn queue holds " + std::to_string(id) + ", not a unit id");
            continue;
        }
        ++queued[static_cast<std::size_t>(id)];
    }

    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const Unit& unit = state.unit(id);
        const int inQueue = queued[static_cast<std::size_t>(id)];
        if (!unit.alive()) {
            // For a dead unit only the queue is checked here. If a square still names it, the
            // board pass below reports that.
            if (inQueue != 0) {
                problems.push_back("dead " + unitName(id) + " is still in the turn queue");
            }
            continue;
        }
        (unit.isPlayer != 0 ? players : enemies) += 1;
        // Catches both a missing unit, with 0, and a doubled one, with 2 or more.
        if (inQueue != 1) {
            problems.push_back(unitName(id) + " stands " + std::to_string(inQueue) +
                               " times in the turn queue");
        }
        // An off-board position cannot be used to look up a cell, so the remaining checks are
        // skipped. The unit has already been counted for its side.
        if (!Board::contains(unit.x, unit.y)) {
            problems.push_back(unitName(id) + " stands off the board at " + square(unit.x, unit.y));
            continue;
        }
        if (state.board.cell(unit.x, unit.y).occupant != id) {
            problems.push_back(unitName(id) + " at " + square(unit.x, unit.y) +
                               " is not its square's occupant");
        }
        if (unit.anchorX != anchorOf(unit.x) || unit.anchorY != anchorOf(unit.y)) {
            problems.push_back(unitName(id) + "'s anchors " + square(unit.anchorX, unit.anchorY) +
                               " do not match its square " + square(unit.x, unit.y));
        }
    }

    // The other direction from the unit loop. That one finds a living unit whose square does not
    // name it; this one finds a square naming a unit that is dead or elsewhere. It covers the
    // whole board, not just the play area.
    for (std::int32_t x = 0; x < Board::size; ++x) {
        for (std::int32_t y = 0; y < Board::size; ++y) {
            const Cell& cell = state.board.cell(x, y);
            const Cell& original = setUp.board.cell(x, y);
            if (cell.terrain != original.terrain || cell.passable != original.passable) {
                problems.push_back("terrain or passable flag changed at " + square(x, y));
            }
            const std::int32_t o = cell.occupant;
            if (o == 0) {
                continue;
            }
            const bool valid = o >= 1 && o <= UnitTable::lastId;
            // `valid` has to come first: it keeps state.unit from being asked for an id outside
            // the table. If unit 4 stands at (2, 3) but (2, 4) also holds 4, the line is about (2,
            // 4).
            if (!valid || !state.unit(o).alive() || state.unit(o).x != x || state.unit(o).y != y) {
                problems.push_back(square(x, y) + " holds " + std::to_string(o) +
                                   ", which is not a living unit standing there");
            }
        }
    }

    if (players != state.playersAlive) {
        problems.push_back("playersAlive is " + std::to_string(state.playersAlive) + " but " +
                           std::to_string(players) + " player-side units live");
    }
    if (enemies != state.enemiesAlive) {
        problems.push_back("enemiesAlive is " + std::to_string(state.enemiesAlive) + " but " +
                           std::to_string(enemies) + " computer-side units live");
    }

    // The front is only asked for when the queue holds something.
    if (state.turnQueue.empty()) {
        problems.push_back("the turn queue is empty");
    } else if (state.currentUnit != state.turnQueue.front()) {
        problems.push_back("currentUnit " + std::to_string(state.currentUnit) +
                           " is not the queue's front " + std::to_string(state.turnQueue.front()));
    }
    if (playerToAct) {
        const std::int32_t c = state.currentUnit;
        // Here too the range test guards the two lookups after it.
        if (c < 1 || c > UnitTable::lastId || !state.unit(c).alive() ||
            state.unit(c).isPlayer == 0) {
            problems.push_back("currentUnit " + std::to_string(c) +
                               " is not a living player-side unit");
        }
    }
    return problems;
}

}  // namespace vg
