// The battle's shared records and the one state that every rule works on.
//
// Everything here is plain data. The rules (Scenario, Turns, Combat, EnemyTurn, Commands) are free
// functions that take the state by reference; the game itself owns exactly one BattleState for the
// whole run, tests make a fresh one per case.
#pragma once

#include <array>
#include <cstdint>
#include <deque>

namespace vg {

// Terrain code stored in every square. Combat weighs damage by it, the renderer picks the tile
// picture by it. Held as a signed 32-bit code: a value outside the named ones is representable
// and simply matches no rule.
enum class Terrain : std::int32_t {
    Grass = 0,
    Mountain = 1,
    Tree = 2,
    Path = 3,
    Water = 4,
    Bridge = 5,
};

// One board square.
struct Cell {
    std::int32_t occupant = 0;         // id of the living unit standing here; 0 when empty
    std::uint8_t inRange = 0;          // 1 while marked as reachable by the current unit's move
    std::uint8_t passable = 1;         // 0 on squares no unit may enter (Mountain, Water)
    Terrain terrain = Terrain::Grass;  // written by the scenario only, never changes afterwards
};

// 25 x 25 squares, column x from the left and row y from the top, both 0..24. Only the 12 x 12
// play area in the top-left corner is set up, drawn and scanned; the rest stays default squares,
// onto which Push Back may still move a unit.
class Board {
public:
    static constexpr std::int32_t size = 25;
    static constexpr std::int32_t playSize = 12;  // columns and rows 0..11 form the play area
    static constexpr std::int32_t squarePixels = 60;
    static constexpr std::int32_t anchorOffset = 40;  // a unit's anchor: its square's corner + this
    static constexpr std::int32_t playPixels =
        playSize * squarePixels;  // 720: the play area's side

    // True when (x, y) names a square of the storage; every other pair names no square at all.
    static constexpr bool contains(std::int32_t x, std::int32_t y) {
        return x >= 0 && x < size && y >= 0 && y < size;
    }

    // Precondition: contains(x, y). Squares are stored column after column.
    Cell& cell(std::int32_t x, std::int32_t y) { return cells[index(x, y)]; }
    const Cell& cell(std::int32_t x, std::int32_t y) const { return cells[index(x, y)]; }

    // The occupant of (x, y), or 0 when the position lies outside the board: such a position
    // holds no unit.
    std::int32_t occupantAt(std::int32_t x, std::int32_t y) const {
        return contains(x, y) ? cell(x, y).occupant : 0;
    }

private:
    static constexpr std::size_t index(std::int32_t x, std::int32_t y) {
        return static_cast<std::size_t>(x * size + y);
    }

    std::array<Cell, size * size> cells{};
};

// One combatant. The field order is part of the record's definition and is kept as it is.
struct Unit {
    std::int32_t id = 0;        // 1..13, equal to its UnitTable slot and to its occupant value
    std::int32_t hp = 100;      // alive while above 0; no upper limit
    std::int32_t reserved = 0;  // no rule reads it
    std::int32_t attack = 50;
    std::int32_t defense = 20;
    std::int32_t movement = 26;  // reach in tenths of a square; whole squares = movement / 10
    std::int32_t x = -1;         // column of the unit's square
    std::int32_t y = -1;         // row of the unit's square
    std::int32_t unused0 = 0;    // nothing sets or reads these two
    std::int32_t unused1 = 0;
    std::int32_t anchorX = 0;      // x * 60 + 40: where the renderer places the picture from
    std::int32_t anchorY = 0;      // y * 60 + 40
    std::int32_t charge = 0;       // turns spent waiting; scales the counter-attack
    const char* name = "Default";  // constant text, not owned by the unit
    std::uint8_t isPlayer = 1;     // 1 player side, 0 computer side
    std::uint8_t statSap = 0;      // skill flags, see Combat.h
    std::uint8_t counterAttack = 0;
    std::uint8_t pushBack = 0;
    std::uint8_t regen = 0;
    std::uint8_t canGiveHealth = 0;  // may give a quarter of its hp to a friend it clicks

    bool alive() const { return hp > 0; }
};

// The pixel anchor of a square's unit picture: the square's top-left pixel plus 40.
constexpr std::int32_t anchorOf(std::int32_t square) {
    return square * Board::squarePixels + Board::anchorOffset;
}

// The pixel at the middle of a square, in either direction: where a press on it lands surely.
constexpr std::int32_t squareCentre(std::int32_t square) {
    return square * Board::squarePixels + Board::squarePixels / 2;
}

// 14 slots indexed by unit id; slot 0 is never used and keeps the defaults. Ids 1..5 are the
// player side, 6..13 the computer side.
class UnitTable {
public:
    static constexpr std::int32_t slots = 14;
    static constexpr std::int32_t lastId = 13;

    // Precondition: 0 <= id < slots.
    Unit& unit(std::int32_t id) { return units[static_cast<std::size_t>(id)]; }
    const Unit& unit(std::int32_t id) const { return units[static_cast<std::size_t>(id)]; }

private:
    std::array<Unit, slots> units{};
};

// Who acts: the id at the front. Each living unit's id stands in it exactly once. The game only
// appends at the back and pops at the front; a turn rotates it by one.
class TurnQueue {
public:
    // Precondition for front and popFront: the queue is not empty.
    std::int32_t front() const { return queue.front(); }
    void append(std::int32_t id) { queue.push_back(id); }
    void popFront() { queue.pop_front(); }

    // Takes a dead unit's id out in one pass: as many times as the queue held ids when the call
    // began, the front id is either dropped (when it is `id`) or moved to the back. The others keep
    // their order and the front stays the front unless it was `id` itself.
    void removeId(std::int32_t id);

    bool empty() const { return queue.empty(); }
    std::size_t size() const { return queue.size(); }
    const std::deque<std::int32_t>& ids() const { return queue; }  // front to back, for inspection

private:
    std::deque<std::int32_t> queue;
};

// One candidate target of a computer-side turn.
struct TargetEntry {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t id = 0;
};

// The computer's scratch list of targets; filled and read during each computer-side turn
// (EnemyTurn.cpp). Entries past those just written keep an earlier turn's values and are never
// read.
struct TargetList {
    static constexpr std::int32_t capacity = 20;

    // Writes every living player-side unit of the play area other than actingId, column by column,
    // from entry 0 on.
    void collectTargets(const Board& board, std::int32_t actingId, const UnitTable& units);

    // The entry among 0..count-1 nearest to (fromX, fromY) by |dx| + |dy|; of equally near ones
    // the last wins. Precondition: count >= 1.
    TargetEntry nearestTarget(std::int32_t fromX, std::int32_t fromY, std::int32_t count) const;

    std::array<TargetEntry, capacity> entries{};
};

// Holds the whole battle. Members are declared, and so built, in the order the game relies on:
// the queue, the units, the board, the target list; the counters and the message buffer hold their
// initial values from the start.
struct BattleState {
    static constexpr std::size_t messageCapacity = 300;  // characters, terminator included

    TurnQueue turnQueue;
    UnitTable units;
    Board board;
    TargetList targets;
    std::int32_t currentUnit =
        1;  // id of the unit whose turn it is: the queue's front between commands
    std::int32_t playersAlive = 5;  // living player-side units
    std::int32_t enemiesAlive = 8;  // living computer-side units
    std::array<char, messageCapacity> messageBuffer{"Sample Output"};

    Unit& unit(std::int32_t id) { return units.unit(id); }
    const Unit& unit(std::int32_t id) const { return units.unit(id); }
};

// Puts a living unit on square (x, y): its old square's occupant cleared, the new one's set, its
// coordinates and anchors those of the new square. Precondition: Board::contains(x, y).
void moveUnit(BattleState& state, Unit& unit, std::int32_t x, std::int32_t y);

// Takes a fallen unit out of the battle: its square (where it stands now) emptied, its id out of
// the turn queue, its side's count of the living one lower. Its record keeps its last values.
void removeFallen(BattleState& state, const Unit& unit);

// The id of a unit of the given side (isPlayer 1 or 0) on one of the four squares next to square
// (x, y), or 0. Neighbours are always examined right, left, below, above, and the first that
// qualifies wins; a position off the board holds no unit.
inline std::int32_t unitOfSideNextTo(const BattleState& state, std::int32_t x, std::int32_t y,
                                     std::uint8_t isPlayer) {
    constexpr std::int32_t dx[4] = {1, -1, 0, 0};
    constexpr std::int32_t dy[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
        const std::int32_t o = state.board.occupantAt(x + dx[i], y + dy[i]);
        if (o > 0 && state.unit(o).isPlayer == isPlayer) {
            return o;
        }
    }
    return 0;
}

// The same for the squares next to unit `unitId`.
inline std::int32_t adjacentUnitOfSide(const BattleState& state, std::int32_t unitId,
                                       std::uint8_t isPlayer) {
    const Unit& unit = state.unit(unitId);
    return unitOfSideNextTo(state, unit.x, unit.y, isPlayer);
}

}  // namespace vg
