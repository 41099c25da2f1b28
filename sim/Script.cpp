/*
 * Plays a script on a freshly set-up battle and prints what happens as lines of text. Each command
 * read goes first to beforePlay, then to the battle, whose calls to PrintingView become output,
 * and last to afterCommand. The view and the loop share one flag, closed: the view sets it in the
 * middle of a command, and the loop acts on it once that command is finished and observed.
 */
#include "Script.h"

#include "BattleView.h"
#include "Commands.h"
#include "Scenario.h"
#include "ScriptReader.h"
#include "StateDump.h"

#include <istream>
#include <optional>
#include <ostream>
#include <sstream>

namespace vg::sim {

namespace {

const char* styleName(NoticeStyle style) {
    switch (style) {
    case NoticeStyle::Ok:
        return "Ok";
    case NoticeStyle::OkTopmost:
        return "OkTopmost";
    case NoticeStyle::YesNo:
        return "YesNo";
    }
    // Reached only by a value that is none of the styles above.
    return "Ok";
}

// Prints every view call as one line; remembers the close request so the run can stop.
class PrintingView final : public BattleView {
public:
    explicit PrintingView(std::ostream& out) : out(out) {}

    bool showNotice(const Notice& notice) override {
        out << "notice\t" << styleName(notice.style) << '\t' << notice.caption << '\t'
            << notice.text << '\n';
        return false;
    }
    void redraw() override { out << "redraw\n"; }
    void close() override {
        out << "close\n";
        closed = true;
    }

    bool closed = false;

private:
    std::ostream& out;
};

}  // namespace

int runScript(std::istream& in, std::ostream& out, std::ostream& err,
              const CommandObserver& afterCommand, const PlayObserver& beforePlay) {
    BattleState state;
    setUpScenario(state);
    PrintingView view(out);

    ScriptReader script(in);
    while (const std::optional<ScriptCommand> command = script.next()) {
        // A `state` line changes nothing in the battle, so it is not reported. Presses are given
        // as squares: "left 59 599" becomes Left on 0, 9 and "left 60 600" Left on 1, 10. An exit
        // has pixel 0, 0 and so square 0, 0, equal to a plain Exit command.
        if (beforePlay && command->kind != ScriptCommand::Kind::State) {
            beforePlay(vg::Command{command->kind == ScriptCommand::Kind::Left ? CommandKind::Left
                                   : command->kind == ScriptCommand::Kind::Right
                                       ? CommandKind::Right
                                       : CommandKind::Exit,
                                   squareFromPixel(command->x), squareFromPixel(command->y)});
        }
        switch (command->kind) {
        case ScriptCommand::Kind::Left:
            handleLeftClick(state, view, command->x, command->y);
            break;
        case ScriptCommand::Kind::Right:
            handleRightClick(state, view, command->x, command->y);
            break;
        case ScriptCommand::Kind::Exit:
            playCommand(state, view, vg::Command{CommandKind::Exit});
            break;
        case ScriptCommand::Kind::State:
            writeStateDump(state, out);
            break;
        }
        if (afterCommand) {
            afterCommand(state, view.closed);
        }
        // Tested after the observer, so that it sees the closing command too. The rest of the
        // script is not read, and a bad line there goes unreported.
        if (view.closed) {
            break;
        }
    }
    // next() returns nothing both at the end of input and at a bad line; only the error text tells
    // them apart.
    if (!script.error().empty()) {
        out.flush();  // what was printed before the bad line stays
        err << "vellumgard-sim: " << script.error() << '\n';
        return exitBadScript;
    }
    if (!out.flush()) {
        err << "vellumgard-sim: cannot write the output\n";
        return exitWriteFailed;
    }
    return exitOk;
}

// The status is ignored: a script with a bad line yields the commands before it.
std::vector<Command> scriptCommands(std::istream& in) {
    std::ostringstream dropped;
    std::vector<Command> commands;
    runScript(in, dropped, dropped, {}, [&](const Command& c) { commands.push_back(c); });
    return commands;
}

}  // namespace vg::sim
