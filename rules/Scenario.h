// The one built-in battle.
#pragma once

#include "BattleState.h"

namespace vg {

// Writes the built-in battle into a state that holds only its defaults: the thirteen units, their
// squares' occupants, the terrain and passable flags of the play area, the first two range marks
// and the turn order 1..13. Writes nothing else and relies on the defaults for the rest.
void setUpScenario(BattleState& state);

}  // namespace vg
