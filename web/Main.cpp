// The browser edition's entry points, called by page.js. The page starts one command at a time
// and none while another is waiting on a dialog: Asyncify can hold one suspended call only.
#include "BattleJson.h"
#include "Commands.h"
#include "EmbeddedTiles.h"
#include "Forecast.h"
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
bool commandUnderWay = false;  // a press or Exit is running, perhaps waiting on a dialog or pause

bool onBoard(int x, int y) {
    return x >= 0 && y >= 0 && x <= largestPixel && y <= largestPixel;
}

// Presses and commands reach the battle only while it runs.
bool running() {
    return view && !view->closed();
}

bool onPlayArea(int column, int row) {
    return column >= 0 && row >= 0 && column < vg::Board::playSize && row < vg::Board::playSize;
}

// Marks a command as under way for as long as it runs, also while it is suspended: Asyncify keeps
// the command's frames, this one included, until it resumes and ends.
class Command {
public:
    Command() { commandUnderWay = true; }
    ~Command() { commandUnderWay = false; }
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
};

const char* answer(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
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
        const Command command;
        vg::handleLeftClick(state, *view, x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void vg_right_press(int x, int y) {
    if (running() && onBoard(x, y)) {
        const Command command;
        vg::handleRightClick(state, *view, x, y);
    }
}

// File > Exit: the window's question, and the end of the battle on Yes.
EMSCRIPTEN_KEEPALIVE void vg_exit_command() {
    if (running()) {
        const Command command;
        if (view->ask(vg::exitQuestion)) {
            view->close();
        }
    }
}

// The state dump, as vellumgard-sim prints it for `state`. It waits on nothing, so the page may
// call it at any time, also while a command waits on a dialog.
EMSCRIPTEN_KEEPALIVE const char* vg_state() {
    return answer(vg::stateDump(state));
}

// The entries below wait on nothing either. Each answers JSON (BattleJson.h).

// The counters, the turn queue and every unit.
EMSCRIPTEN_KEEPALIVE const char* vg_battle() {
    return answer(vg::web::battleJson(state, !running()));
}

// The play area's ground, which never changes.
EMSCRIPTEN_KEEPALIVE const char* vg_board() {
    return answer(vg::web::boardJson(state));
}

// What a left press on square (column, row) would do, or null where no press would reach the
// battle now: a command under way, the battle over, a square off the play area.
EMSCRIPTEN_KEEPALIVE const char* vg_forecast(int column, int row) {
    if (!running() || commandUnderWay || !onPlayArea(column, row)) {
        return answer("null");
    }
    return answer(vg::web::forecastJson(vg::forecastLeftPress(state, column, row)));
}

// The squares the computer-side unit on square (column, row) could strike in its next turn; an
// empty list where no computer-side unit stands.
EMSCRIPTEN_KEEPALIVE const char* vg_reach(int column, int row) {
    const std::int32_t occupant =
        onPlayArea(column, row) ? state.board.cell(column, row).occupant : 0;
    if (occupant <= 0 || state.unit(occupant).isPlayer != 0) {
        return answer("[]");
    }
    return answer(vg::web::squaresJson(vg::strikeReach(state, occupant)));
}

}  // extern "C"
