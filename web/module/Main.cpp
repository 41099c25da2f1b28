// The browser edition's entry points, called by the page's glue (web/site/js/glue.js). The page
// starts one command at a time and none while another is waiting on a dialog: Asyncify can hold
// one suspended call only.
#include "BattleJson.h"
#include "Commands.h"
#include "EmbeddedTiles.h"
#include "Forecast.h"
#include "Record.h"
#include "ReplayView.h"
#include "Scenario.h"
#include "StateDump.h"
#include "TileCache.h"
#include "WebView.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t largestPixel = vg::boardPixels - 1;

vg::BattleState state;
vg::TileCache tiles(vg::embeddedTileFiles());
std::optional<vg::web::WebView> view;
std::string lastText;  // what the last call that answers text returned, kept for the page to read
bool commandUnderWay = false;  // a press or Exit is running, perhaps waiting on a dialog or pause
bool setUp = false;            // `state` holds a battle: the set-up, or a record replayed

// The player's battle as its record: every command that reached the rules, in order; and the
// index of the last of them that changed the battle, which Take back undoes.
std::vector<vg::Command> record;
std::optional<std::size_t> lastChange;

// A shared battle, shown as a replay in place of the player's own until they play from it.
struct Replay {
    std::vector<vg::Command> commands;
    std::size_t shown = 0;  // the board shows the battle after this many of them
    bool ended = false;     // and that battle has ended
    bool leavable = false;  // shown over the player's own battle, which it gives way to again
};
std::optional<Replay> replay;

bool onBoard(int x, int y) {
    return x >= 0 && y >= 0 && x <= largestPixel && y <= largestPixel;
}

// Presses and commands reach the battle only while it runs, and not while a replay shows another.
bool running() {
    return view && !view->closed() && !replay;
}

bool battleOver() {
    return replay ? replay->ended : !view || view->closed();
}

bool onPlayArea(int column, int row) {
    return column >= 0 && row >= 0 && column < vg::Board::playSize && row < vg::Board::playSize;
}

// Marks a command as under way for as long as it runs, also while it is suspended: Asyncify keeps
// the command's frames, this one included, until it resumes and ends.
class UnderWay {
public:
    UnderWay() { commandUnderWay = true; }
    ~UnderWay() { commandUnderWay = false; }
    UnderWay(const UnderWay&) = delete;
    UnderWay& operator=(const UnderWay&) = delete;
};

const char* answer(std::string text) {
    lastText = std::move(text);
    return lastText.c_str();
}

// Notes a command in the record as it reaches the rules, before it is played.
void keep(const vg::Command& command) {
    if (vg::changesBattle(state, command)) {
        lastChange = record.size();
    }
    record.push_back(command);
}

// Makes `state` the battle after `commands`, from the set-up, without a dialog or a picture.
// Precondition: no command after the end of the battle, as readRecord and the entries keep it.
struct Replayed {
    std::string json;    // the battle as the page shows it (replayedJson)
    bool ended = false;  // the battle has ended
};
Replayed playAgain(std::span<const vg::Command> commands) {
    vg::web::ReplayView log(state);
    vg::replayCommands(state, log, commands.first(commands.empty() ? 0 : commands.size() - 1));
    setUp = true;
    const std::size_t lastFrom = log.notices.size();
    std::optional<vg::web::ShownCommand> last;
    if (!commands.empty()) {
        last = vg::web::showCommand(state, commands.back());
        if (!log.closed) {
            vg::playCommand(state, log, commands.back());
        }
    }
    return {vg::web::replayedJson(log.notices, lastFrom, last ? &*last : nullptr, log.closed),
            log.closed};
}

}  // namespace

extern "C" {

// Sets up the battle and puts the first picture on the canvas, decoding the images it needs.
EMSCRIPTEN_KEEPALIVE void vg_start() {
    if (!view) {
        if (!setUp) {
            vg::setUpScenario(state);
            setUp = true;
        }
        view.emplace(state, tiles);
        view->redraw();
    }
}

// The entries below take a record's text, which comes from outside (the browser's storage, a
// link): readRecord reads it, and trusts nothing in it. Each answers JSON (BattleJson.h).

// Before vg_start: continues the battle of `text`, a record of the player's own, without a dialog.
// Answers playAgain's JSON; or {"ended":true} for a battle that has ended, which is not continued,
// or errorJson where the record does not read, and vg_start then sets up a new battle.
EMSCRIPTEN_KEEPALIVE const char* vg_resume(const char* text) {
    if (view || setUp) {
        return answer(vg::web::errorJson("The battle has begun already."));
    }
    vg::web::ReplayView log(state);
    vg::RecordReading reading = vg::readRecord(text, state, log);
    if (!reading.ok() || reading.ended) {
        state = vg::BattleState{};
        return answer(reading.ok() ? "{\"ended\":true}" : vg::web::errorJson(reading.error));
    }
    setUp = true;
    record = std::move(reading.commands);
    lastChange = vg::lastChange(record);
    return answer(vg::web::replayedJson(log.notices, log.notices.size(), nullptr, false));
}

// Before vg_start: shows the battle of `text`, a shared record, as a replay from its set-up, in
// place of the player's own. Answers sharedJson, or errorJson where the record does not read.
EMSCRIPTEN_KEEPALIVE const char* vg_load_replay(const char* text) {
    if (view || setUp) {
        return answer(vg::web::errorJson("The battle has begun already."));
    }
    vg::RecordReading reading = vg::readRecord(text);
    if (!reading.ok()) {
        return answer(vg::web::errorJson(reading.error));
    }
    replay.emplace();
    replay->commands = std::move(reading.commands);
    playAgain({});
    return answer(vg::web::sharedJson(replay->commands.size()));
}

// The replay's battle after its first `count` commands, on the canvas; answers playAgain's
// JSON, or null outside a replay or where it has fewer commands.
EMSCRIPTEN_KEEPALIVE const char* vg_replay_to(int count) {
    if (!view || !replay || count < 0 ||
        static_cast<std::size_t>(count) > replay->commands.size()) {
        return answer("null");
    }
    replay->shown = static_cast<std::size_t>(count);
    Replayed replayed = playAgain(std::span(replay->commands).first(replay->shown));
    replay->ended = replayed.ended;
    view->redraw();
    return answer(std::move(replayed.json));
}

// Makes the replay's battle, as it is shown, the player's own, to play on from there. Answers
// playAgain's JSON, or null outside a replay or where that battle has ended.
EMSCRIPTEN_KEEPALIVE const char* vg_play_from() {
    if (!view || !replay || replay->ended) {
        return answer("null");
    }
    record.assign(replay->commands.begin(), replay->commands.begin() + replay->shown);
    replay.reset();
    lastChange = vg::lastChange(record);
    return answer(playAgain(record).json);
}

// While the player's battle runs and no command is under way: shows the battle of `text`, a
// winning line the search found for it (the player's record, then the line's presses), as a replay
// at the player's present command, in place of the player's own battle, which stays as it is until
// they play from the line (vg_play_from) or go back to it (vg_leave_replay); the page shows the
// line's battle with vg_replay_to. Answers sharedJson with the place shown, "shown", or errorJson
// where the text does not read or does not go on from the player's battle.
EMSCRIPTEN_KEEPALIVE const char* vg_show_line(const char* text) {
    if (!running() || commandUnderWay) {
        return answer(vg::web::errorJson("The battle is not waiting for a command."));
    }
    vg::RecordReading reading = vg::readRecord(text);
    if (!reading.ok()) {
        return answer(vg::web::errorJson(reading.error));
    }
    if (reading.commands.size() < record.size() ||
        !std::equal(record.begin(), record.end(), reading.commands.begin())) {
        return answer(vg::web::errorJson("The line does not go on from this battle."));
    }
    replay.emplace();
    replay->commands = std::move(reading.commands);
    replay->shown = record.size();
    replay->leavable = true;
    std::string json = vg::web::sharedJson(replay->commands.size());
    json.pop_back();  // the object's closing brace: the place shown goes inside it
    return answer(json + ",\"shown\":" + std::to_string(replay->shown) + "}");
}

// A line shown by vg_show_line gives way to the player's own battle again, as it was. Answers
// playAgain's JSON, or null where no replay is shown or the player has no battle to go back to (a
// link's replay, shown in its place from the start).
EMSCRIPTEN_KEEPALIVE const char* vg_leave_replay() {
    if (!view || !replay || !replay->leavable) {
        return answer("null");
    }
    replay.reset();
    Replayed replayed = playAgain(record);
    view->redraw();
    return answer(std::move(replayed.json));
}

// Takes back record's last command that changed the battle, with everything after it: the battle
// is played again from the set-up up to it and put on the canvas. Answers replayedJson with the
// command taken back as its command (and no notices of it), or null where there is nothing to take
// back, or not now (a command under way, the battle over).
EMSCRIPTEN_KEEPALIVE const char* vg_take_back() {
    if (!running() || commandUnderWay || !lastChange) {
        return answer("null");
    }
    const vg::Command taken = record[*lastChange];
    record.resize(*lastChange);
    lastChange = vg::lastChange(record);
    vg::web::ReplayView log(state);
    vg::replayCommands(state, log, record);
    view->redraw();
    const vg::web::ShownCommand shown = vg::web::showCommand(state, taken);
    return answer(vg::web::replayedJson(log.notices, log.notices.size(), &shown, false));
}

// 1 where vg_take_back would take a command back now.
EMSCRIPTEN_KEEPALIVE int vg_can_take_back() {
    return running() && !commandUnderWay && lastChange ? 1 : 0;
}

// The record's text (recordText) of the battle on the board: the player's own, or the replay's as
// far as it is shown.
EMSCRIPTEN_KEEPALIVE const char* vg_record() {
    if (replay) {
        return answer(vg::recordText(std::span(replay->commands).first(replay->shown)));
    }
    return answer(vg::recordText(record));
}

// The whole record of the replay shown, every command of it whatever is shown (the analysis of a
// replay goes through them all); "" outside a replay.
EMSCRIPTEN_KEEPALIVE const char* vg_replay_record() {
    return answer(replay ? vg::recordText(replay->commands) : std::string());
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
        const UnderWay underWay;
        keep({vg::CommandKind::Left, vg::squareFromPixel(x), vg::squareFromPixel(y)});
        vg::handleLeftClick(state, *view, x, y);
    }
}

EMSCRIPTEN_KEEPALIVE void vg_right_press(int x, int y) {
    if (running() && onBoard(x, y)) {
        const UnderWay underWay;
        keep({vg::CommandKind::Right, vg::squareFromPixel(x), vg::squareFromPixel(y)});
        vg::handleRightClick(state, *view, x, y);
    }
}

// File > Exit: the window's question, and the end of the battle on Yes.
EMSCRIPTEN_KEEPALIVE void vg_exit_command() {
    if (running()) {
        const UnderWay underWay;
        if (view->ask(vg::exitQuestion)) {
            keep({vg::CommandKind::Exit});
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
    return answer(vg::web::battleJson(state, battleOver()));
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

// What a left press on square (column, row) would do with the computer's turns that follow it,
// or null where vg_forecast is null. Like the forecast it plays the press on a copy and changes
// nothing.
EMSCRIPTEN_KEEPALIVE const char* vg_reply(int column, int row) {
    if (!running() || commandUnderWay || !onPlayArea(column, row)) {
        return answer("null");
    }
    return answer(vg::web::replyJson(vg::replyToLeftPress(state, column, row)));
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
