#include "BattleApp.h"

#include "BattleFrame.h"

bool BattleApp::InitInstance() {
    auto* frame = new BattleFrame(state);
    if (frame->handle() == nullptr) {
        delete frame;  // no window (say, its menu resource missing): nothing to run
        return false;
    }
    mainWindow = frame;
    frame->showWindow(showCommand);
    frame->updateWindow();  // the first paint now, so the board shows at once
    return true;
}
