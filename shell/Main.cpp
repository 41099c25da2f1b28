// The process-wide objects of the game. Both are defined in this one file because only within a
// translation unit is the order of static initialisation fixed: the battle state must exist before
// the application object that refers to it. WinMain (platform/EntryPoint.cpp) takes it from there.
#include "BattleApp.h"
#include "BattleState.h"

namespace {

vg::BattleState battleState;
BattleApp battleApp{battleState};

}  // namespace
