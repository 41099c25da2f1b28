#include "Scenario.h"

#include <string_view>

namespace vg {

namespace {

// The play area, row by row from the top: G Grass, M Mountain, T Tree, P Path, W Water, B Bridge.
// Column 11 is Grass all the way down, so the river of row 5 can be crossed at columns 2, 6, 11.
constexpr std::string_view terrainMap[Board::playSize] = {
    "MMMMMGGGGGGG",  // 0
    "MMMMGGGGGGGG",  // 1
    "MMGPPPPPPPPG",  // 2
    "MMGGTTGGGGGG",  // 3
    "MMGMMMGMMMMG",  // 4
    "WWBWWWBWWWWG",  // 5
    "MGGGGGGGGMMG",  // 6
    "MGGTTPPPPMMG",  // 7
    "MGGGGTTGTGGG",  // 8
    "GGGGGGGGGMMG",  // 9
    "GGGGGGGGMMMG",  // 10
    "GGGGGGGGGGGG",  // 11
};

constexpr Terrain terrainOf(char letter) {
    switch (letter) {
    case 'M':
        return Terrain::Mountain;
    case 'T':
        return Terrain::Tree;
    case 'P':
        return Terrain::Path;
    case 'W':
        return Terrain::Water;
    case 'B':
        return Terrain::Bridge;
    default:
        return Terrain::Grass;
    }
}

// What the roster writes; a field left at -1 (or 0 for flags) keeps the Unit default.
struct RosterEntry {
    std::int32_t id;
    const char* name;
    std::uint8_t isPlayer;
    std::int32_t hp, attack, defense, movement;
    std::int32_t x, y;
    std::uint8_t statSap, counterAttack, pushBack, regen, canGiveHealth;
};

constexpr std::int32_t keep = -1;

// clang-format off
constexpr RosterEntry roster[] = {
    // id  name              side  hp    attack defense movement  x   y   sap ctr push regen give
    {  1, "Brannoc",         1,    120,  60,    25,     keep,     0,  10, 0,  0,  1,   0,    0 },
    {  2, "Ulmi",            1,    130,  70,    35,     10,       1,  10, 0,  0,  0,   0,    0 },
    {  3, "Vashel",          1,    keep, keep,  keep,   keep,     2,  10, 0,  1,  0,   0,    0 },
    {  4, "Ennet",           1,    keep, 40,    25,     keep,     3,  10, 0,  0,  0,   1,    1 },
    {  5, "Poldrum",         1,    80,   40,    15,     30,       4,  10, 1,  0,  0,   0,    0 },
    {  6, "Bad Guy Leader",  0,    180,  70,    30,     20,       6,  0,  0,  0,  0,   0,    0 },
    {  7, "Evil Guy #2",     0,    keep, keep,  keep,   keep,     8,  0,  0,  0,  0,   0,    0 },
    {  8, "Evil Guy #3",     0,    keep, keep,  keep,   keep,     9,  0,  0,  0,  0,   0,    0 },
    {  9, "Evil Guy #4",     0,    keep, keep,  keep,   keep,     10, 0,  0,  0,  0,   0,    0 },
    { 10, "Evil Guy #5",     0,    keep, keep,  keep,   keep,     8,  1,  0,  0,  0,   0,    0 },
    { 11, "Evil Guy #6",     0,    keep, keep,  keep,   keep,     9,  1,  0,  0,  0,   0,    0 },
    { 12, "Evil Guy #7",     0,    keep, keep,  keep,   keep,     7,  0,  0,  0,  0,   0,    0 },
    { 13, "Evil Guy #8",     0,    keep, keep,  keep,   keep,     8,  2,  0,  0,  0,   0,    0 },
};
// clang-format on

void writeIfGiven(std::int32_t& field, std::int32_t value) {
    if (value != keep) {
        field = value;
    }
}

void setFlagIfGiven(std::uint8_t& flag, std::uint8_t value) {
    if (value != 0) {
        flag = 1;
    }
}

}  // namespace

void setUpScenario(BattleState& state) {
    for (const RosterEntry& entry : roster) {
        Unit& unit = state.unit(entry.id);
        unit.id = entry.id;
        unit.name = entry.name;
        if (entry.isPlayer == 0) {
            unit.isPlayer = 0;
        }
        writeIfGiven(unit.hp, entry.hp);
        writeIfGiven(unit.attack, entry.attack);
        writeIfGiven(unit.defense, entry.defense);
        writeIfGiven(unit.movement, entry.movement);
        unit.x = entry.x;
        unit.y = entry.y;
        unit.anchorX = anchorOf(entry.x);
        unit.anchorY = anchorOf(entry.y);
        setFlagIfGiven(unit.statSap, entry.statSap);
        setFlagIfGiven(unit.counterAttack, entry.counterAttack);
        setFlagIfGiven(unit.pushBack, entry.pushBack);
        setFlagIfGiven(unit.regen, entry.regen);
        setFlagIfGiven(unit.canGiveHealth, entry.canGiveHealth);
        state.board.cell(entry.x, entry.y).occupant = entry.id;
    }

    for (std::int32_t y = 0; y < Board::playSize; ++y) {
        for (std::int32_t x = 0; x < Board::playSize; ++x) {
            const Terrain terrain = terrainOf(terrainMap[y][x]);
            if (terrain == Terrain::Grass) {
                continue;  // the default
            }
            Cell& cell = state.board.cell(x, y);
            cell.terrain = terrain;
            if (terrain == Terrain::Mountain || terrain == Terrain::Water) {
                cell.passable = 0;
            }
        }
    }

    // The first turn offers only the two squares above units 1 and 2, not unit 1's real range.
    state.board.cell(0, 9).inRange = 1;
    state.board.cell(1, 9).inRange = 1;

    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        state.turnQueue.append(id);
    }
}

}  // namespace vg
