// The browser edition's entry points, called by page.js. The page starts one command at a time
// and none while another is waiting on a dialog: Asyncify can hold one suspended call only.
#include "Commands.h"
#include "EmbeddedTiles.h"
#include "Scenario.h"
#include "StateDump.h"
#include "TileCache.h"
#include "WebView.h"

#include <emscripten/emscripten.h>

#include <optional>
#include <string>

namespace {

constexpr std::int32_t largestPixel = vg::boardPixels - 1;

vg::BattleState state;
vg::TileCache tiles(vg::embeddedTileFiles());
std::optional<vg::web::WebView> view;
std::string lastText;  // what the last call that answers text returned, kept for the page to read

bool onBoard(int x, int y) {
    return x >= 0 && y >= 0 && x <= largestPixel && y <= largestPixel;
}

// Presses and commands reach the battle only while it runs.
bool running() {
    return view && !view->closed();
}

}  // namespace

extern "C" {

// Sets up the battle and puts the first picture on the canvas, decoding the images it needs.
EMSCRIPTEN_KEEPALIVE void vg_start() {
    if (!view) {
        vg::setUpScenario(state);
        view.emplace(state, tiles);
        view->redraw();
    }
}

// Decodes the images no picture has needed yet, which the page asks for once it is idle; later
// pictures then wait on none. Returns "" or what is wrong with the first that does not decode.
EMSCRIPTEN_KEEPALIVE const char* vg_decode_rest() {
    if (!tiles.prepareAll(lastText)) {
        return lastText.c_str();
    }
    lastText.clear();
    return lastText.c_str();
}

// A left or right press at board pixel (x, y); a press outside the board is no press.
EMSCRIPTEN_KEEPALIVE void vg_left_press(int x, int y) {
    if (running() && onBoard(x, y)) {
        vg::handleLeftClick(state, *view, x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void vg_right_press(int x, int y) {
    if (running() && onBoard(x, y)) {
        vg::handleRightClick(state, *view, x, y);
    }
}

// File > Exit: the window's question, and the end of the battle on Yes.
EMSCRIPTEN_KEEPALIVE void vg_exit_command() {
    if (running() && view->showNotice(vg::exitQuestion)) {
        view->close();
    }
}

// The state dump, as vellumgard-sim prints it for `state`. It waits on nothing, so the page may
// call it at any time, also while a command waits on a dialog.
EMSCRIPTEN_KEEPALIVE const char* vg_state() {
    lastText = vg::stateDump(state);
    return lastText.c_str();
}

}  // extern "C"
