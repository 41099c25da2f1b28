// A plain-text picture of the battle state, for tools, tests and bug reports.
#pragma once

#include "BattleState.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vg {

// The dump, one TAB-separated line each: the counters and the turn queue (front first); every unit
// 1..13, dead ones included; the marked squares of the play area; the occupied squares of the
// whole board. Squares are listed column by column.
//   state   current=C players=P enemies=E queue=ID,ID,...
//   unit    ID hp=H attack=A defense=D movement=M x=X y=Y anchorX=AX anchorY=AY charge=C
//   marks   x,y x,y ...
//   occupants x,y=id ...
std::string stateDump(const BattleState& state);

// The same text, written to `out` in one write.
void writeStateDump(const BattleState& state, std::ostream& out);

// FNV-1a, 64 bits. A check against accidents and other rules, no protection against anyone.
std::uint64_t fnv1a64(std::string_view bytes);

// fnv1a64 of the state dump (stateDump).
std::uint64_t stateCheck(const BattleState& state);

}  // namespace vg
