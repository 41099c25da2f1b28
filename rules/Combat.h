// One attack of one unit on another, and the adjacency test that allows it.
//
// Skills that act during a fight:
//   Stat Sap        (attacker) lowers the defender's defense and attack by 5, movement by 3
//   Regen/Healing   (attacker) heals the attacker by half its own attack
//   Counter Attack  (defender) strikes back, stronger the longer the defender has waited
//   Push Back       (attacker) shoves the defender one square on, or hurts it more if it can't go
#pragma once

#include "BattleState.h"
#include "BattleView.h"

namespace vg {

// value * factor in double precision, truncated toward zero (-3.75 gives -3).
std::int32_t scaleBy(std::int32_t value, double factor);

// The factor the terrain of a square applies to a blow struck into it or from it: Tree 0.75,
// Path 1.5, anything else 1 (unchanged).
double terrainFactor(Terrain terrain);

// Damage after the terrain of one square: scaled by terrainFactor, truncated toward zero.
std::int32_t applyTerrain(std::int32_t damage, Terrain terrain);

// Counter-attack damage for the defender's charge: 0.5, 0.75, 1, 1.25, 1.5, 1.75, then doubled
// from charge 6 on.
std::int32_t counterDamage(std::int32_t damage, std::int32_t charge);

// True when unit b stands on one of the four squares orthogonally next to unit a. Compares the
// units' coordinates only, not the board; symmetric; false for a unit compared with itself.
bool isAdjacent(const BattleState& state, std::int32_t a, std::int32_t b);

// Settles one attack: redraws first, then damage weighed by the defender's and then the
// attacker's terrain, the notices, Stat Sap, Regen, Counter Attack and Push Back, in that order.
// Never removes a unit and never ends the turn; the caller handles a death. Returns the
// defender's id. Precondition: two living units of opposite sides on neighbouring squares.
std::int32_t resolveAttack(BattleState& state, BattleView& view, std::int32_t attackerId,
                           std::int32_t defenderId);

}  // namespace vg
