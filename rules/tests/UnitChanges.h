// Units as a test reads their changes: "U7 hp 100>70 x 3>4; U1 charge 4>0", the fields the rules
// change, of every unit that differs.
#pragma once

#include "BattleState.h"
#include "Forecast.h"

#include <sstream>
#include <string>
#include <vector>

namespace vg::test {

// Fields that are equal add nothing, so a unit with no difference in them comes out as its bare
// name.
inline std::string describe(const Unit& before, const Unit& after) {
    std::ostringstream out;
    out << before.name;
    const auto field = [&](const char* name, std::int32_t was, std::int32_t is) {
        if (was != is) {
            out << ' ' << name << ' ' << was << '>' << is;
        }
    };
    // The order of these calls is the order in the text, which expected strings spell out, as in
    // "U1 hp 100>40 x 2>1 charge 0>1".
    field("hp", before.hp, after.hp);
    field("attack", before.attack, after.attack);
    field("defense", before.defense, after.defense);
    field("movement", before.movement, after.movement);
    field("x", before.x, after.x);
    field("y", before.y, after.y);
    field("charge", before.charge, after.charge);
    return out.str();
}

// Keeps the order given and drops no entry, so it equals the text from two states only if the list
// holds just the changed units by ascending id.
inline std::string describe(const std::vector<UnitChange>& units) {
    std::string text;
    for (const UnitChange& change : units) {
        text += (text.empty() ? "" : "; ") + describe(change.before, change.after);
    }
    return text;
}

inline std::string describe(const BattleState& before, const BattleState& after) {
    std::string text;
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const std::string unit = describe(before.unit(id), after.unit(id));
        // The bare name means no compared field differs, so the unit is left out.
        if (unit != before.unit(id).name) {
            text += (text.empty() ? "" : "; ") + unit;
        }
    }
    return text;
}

}  // namespace vg::test
