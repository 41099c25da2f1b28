// The application object: starts the game by creating and showing the main window.
#pragma once

#include "Application.h"
#include "BattleState.h"

class BattleApp : public platform::Application {
public:
    // `state` is the one battle of the process; it must outlive the application object.
    explicit BattleApp(vg::BattleState& state) : state(state) {}

    bool InitInstance() override;

private:
    vg::BattleState& state;
};
