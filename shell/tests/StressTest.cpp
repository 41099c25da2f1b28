// The window under stress: far more presses than any player makes, sent to the real main window as
// window messages, battle after battle, with every notice box answered as it appears; and while a
// box is open, more presses, the Exit command and a minimise arriving as a fast player or another
// program would send them. After every step the battle must still hold together, the picture must
// show the battle as it is, and no press may have reached the rules while a box was open. At the
// end the process may hold no more GDI or USER objects and hardly more memory than at the start.
//
// Each test pass runs a bounded form; a longer run is asked for through the environment:
//   VG_STRESS_PRESSES  presses of the random-press run (default 600)
//   VG_STRESS_CLOSES   close requests that arrive while a notice is open (default 30)
//   VG_STRESS_SEED     seed of both runs (default 20261218)
// Each test prints its figures in one line and records them as properties of the test.
#include "Application.h"
#include "BattleFrame.h"
#include "BoxCatcher.h"
#include "Commands.h"
#include "Invariants.h"
#include "Picture.h"
#include "ResourceIds.h"
#include "ResourceUse.h"
#include "Scenario.h"
#include "ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace shelltest {
namespace {

using platform::test::BoxCatcher;
using platform::test::CaughtBox;
using platform::test::measureResourceUse;
using platform::test::pumpMessages;
using platform::test::ResourceUse;

constexpr std::int32_t square = vg::Board::squarePixels;

// How much more the process may hold at the end of a run than at its start. Objects: none; a
// frame that is not released keeps its 46 bitmaps and device contexts, its window and its menu.
// Memory: some slack for the heap, less than the back buffer that a frame not released would
// keep (5 MiB at the test desktop's 1280 x 1024).
constexpr long objectTolerance = 0;
constexpr std::size_t memoryTolerance = 4 * 1024 * 1024;

// A battle that has not ended after this many steps is closed with the close button, as a player
// would give up: its last enemy may stand on a square the window does not show.
constexpr int stepsPerBattle = 400;

std::int64_t fromEnvironment(const char* name, std::int64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoll(text, nullptr, 10) : fallback;
}

struct Settings {
    std::int64_t presses = fromEnvironment("VG_STRESS_PRESSES", 600);
    std::int64_t closes = fromEnvironment("VG_STRESS_CLOSES", 30);
    std::uint64_t seed = static_cast<std::uint64_t>(fromEnvironment("VG_STRESS_SEED", 20261218));
};

class Dice {
public:
    explicit Dice(std::uint64_t seed) : random(seed) {}
    int below(int bound) { return static_cast<int>(random() % static_cast<std::uint64_t>(bound)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937_64 random;
};

// The counts a run reports.
struct Figures {
    std::int64_t presses = 0;             // presses sent between boxes
    std::int64_t pressesDuringBoxes = 0;  // presses and Exit commands sent while a box was open
    std::int64_t boxes = 0;               // boxes that opened and were answered or closed
    std::int64_t minimised = 0;           // minimise and restore, between presses or during a box
    std::int64_t battles = 0;
    std::int64_t won = 0;
    std::int64_t lost = 0;
    std::int64_t closed = 0;  // ended by a close request: the close button, Exit answered Yes,
                              // WM_CLOSE during a box
};

// What one frame did, kept beyond the frame's life; every breach of the rules of the window is a
// line in `problems`.
struct Watch {
    std::vector<std::string> problems;
    int openNotices = 0;      // notices being shown now
    bool viewClosed = false;  // the rules asked the view to close
    bool deleted = false;
    std::string lastCaption;
    std::int64_t redraws = 0;

    void problem(const std::string& what) {
        if (problems.size() < 8) {
            problems.push_back(what);
        }
    }
};

// The real main window with every view call watched: a view call while a notice is open means a
// second command started inside the first; the state must be the same when a box closes as when
// it opened.
class WatchedFrame final : public BattleFrame {
public:
    WatchedFrame(vg::BattleState& state, Watch& watch)
        : BattleFrame(state), state(state), watch(watch) {}
    ~WatchedFrame() override { watch.deleted = true; }

    bool showNotice(const vg::Notice& notice) override {
        noNoticeOpen(std::string("the notice \"") + notice.caption + "\"");
        const std::string before = dump(state);
        watch.lastCaption = notice.caption;
        ++watch.openNotices;
        const bool yes = BattleFrame::showNotice(notice);
        --watch.openNotices;
        if (dump(state) != before) {
            watch.problem(std::string("the state changed while the box \"") + notice.caption +
                          "\" was open");
        }
        return yes;
    }
    void redraw() override {
        noNoticeOpen("a redraw");
        ++watch.redraws;
        BattleFrame::redraw();
    }
    void close() override {
        noNoticeOpen("the close request");
        watch.viewClosed = true;
        BattleFrame::close();
    }

private:
    void noNoticeOpen(const std::string& what) {
        if (watch.openNotices > 0) {
            watch.problem(what + " came while the box \"" + watch.lastCaption +
                          "\" was open: a press or command reached the game during a box");
        }
    }

    vg::BattleState& state;
    Watch& watch;
};

// The program as BattleApp starts it, with the watched frame.
class StressProgram final : public platform::Application {
public:
    StressProgram(vg::BattleState& state, Watch& watch) : state(state), watch(watch) {}

    bool InitInstance() override {
        auto* frame = new WatchedFrame(state, watch);
        if (frame->handle() == nullptr) {
            delete frame;
            return false;
        }
        mainWindow = frame;
        frame->showWindow(showCommand);
        frame->updateWindow();
        return true;
    }

private:
    vg::BattleState& state;
    Watch& watch;
};

// The image the picture shows on square (x, y) for this state: the living unit standing there,
// else the terrain with its range mark.
std::string expectedImage(const vg::BattleState& state, std::int32_t x, std::int32_t y) {
    std::string image;
    for (std::int32_t id = 1; id <= vg::UnitTable::lastId; ++id) {
        const vg::Unit& unit = state.unit(id);
        if (unit.alive() && unit.x == x && unit.y == y) {
            image = "CHAR" + std::to_string(std::min(id, 7));
            if (id <= 5 && id == state.currentUnit) {
                image += "SELECT";
            } else if (const vg::Terrain t = state.board.cell(x, y).terrain;
                       t == vg::Terrain::Tree) {
                image += "TREE";
            } else if (t == vg::Terrain::Path) {
                image += "PATH";
            } else if (t == vg::Terrain::Bridge) {
                image += "BRIDGE";
            }
        }
    }
    if (!image.empty()) {
        return image;
    }
    const vg::Cell& cell = state.board.cell(x, y);
    const bool marked = cell.inRange == 1;
    switch (cell.terrain) {
    case vg::Terrain::Grass:
        return marked ? "GRASSSELECT" : "GRASS";
    case vg::Terrain::Mountain:
        return "MOUNTAIN";
    case vg::Terrain::Water:
        return "WATER";
    case vg::Terrain::Tree:
        return marked ? "TREEHLT" : "TREE";
    case vg::Terrain::Path:
        return marked ? "PATHHHLT" : "PATHH";
    case vg::Terrain::Bridge:
        return marked ? "BRIDGEHLT" : "BRIDGE";
    }
    return "GRASS";
}

// The first square of the picture that does not show what the state holds, or "".
std::string pictureProblem(const Snapshot& picture, const vg::BattleState& state) {
    for (std::int32_t x = 0; x * square < picture.width(); ++x) {
        for (std::int32_t y = 0; y * square < picture.height(); ++y) {
            const std::string image = expectedImage(state, x, y);
            if (const testing::AssertionResult shows = squareShows(picture, x, y, image.c_str());
                !shows) {
                return shows.message();
            }
        }
    }
    return "";
}

// Presses a player could make: on the squares the window shows, with all kinds of purpose, most
// of them moving the battle on so that battles end.
class PressChooser {
public:
    PressChooser(Dice& dice, RECT client)
        : dice(dice), width(client.right), height(client.bottom) {}

    struct Press {
        UINT message;  // WM_LBUTTONDOWN or WM_RBUTTONDOWN
        POINT at;
    };

    Press next(const vg::BattleState& state) {
        collect(state);
        // Each choice takes the rolls below its bound that no choice above it took. Weighted so
        // that about a third of the battles are won, and the end of a battle comes both ways.
        const int roll = dice.below(100);
        if (roll < 85 && !attacks.empty()) {
            return left(attacks);
        }
        if (roll < 75 && !engaging.empty()) {
            return left(engaging);
        }
        if (roll < 85 && !moves.empty()) {
            return left(moves);
        }
        if (roll < 89 && !own.empty()) {
            return left(own);  // wait
        }
        if (roll < 91 && !friends.empty()) {
            return left(friends);
        }
        if (roll < 95 && !refusals.empty()) {
            return left(refusals);
        }
        if (roll < 98 && !units.empty()) {
            return Press{WM_RBUTTONDOWN, inside(pickFrom(units))};
        }
        return anywhere();
    }

    // Any pixel of the client area, either button.
    Press anywhere() {
        return Press{dice.chance(50) ? UINT{WM_LBUTTONDOWN} : UINT{WM_RBUTTONDOWN},
                     POINT{dice.below(width), dice.below(height)}};
    }

    // A right press on a unit the window shows, when there is one.
    Press onUnit(const vg::BattleState& state) {
        collect(state);
        return units.empty() ? anywhere() : Press{WM_RBUTTONDOWN, inside(pickFrom(units))};
    }

private:
    using Squares = std::vector<POINT>;

    bool shown(std::int32_t x, std::int32_t y) const {
        return x * square < width && y * square < height;
    }

    // The squares the window shows, sorted by what a left press on them would do, as the rules
    // decide it.
    void collect(const vg::BattleState& state) {
        for (Squares* list : {&moves, &engaging, &attacks, &friends, &refusals, &own, &units}) {
            list->clear();
        }
        for (std::int32_t x = 0; x < vg::Board::playSize; ++x) {
            for (std::int32_t y = 0; y < vg::Board::playSize; ++y) {
                if (!shown(x, y)) {
                    continue;
                }
                const POINT at{x, y};
                if (state.board.cell(x, y).occupant != 0) {
                    units.push_back(at);
                }
                const vg::LeftPress kind = vg::leftPressOn(state, x, y);
                if (vg::isRefusal(kind)) {
                    refusals.push_back(at);
                    continue;
                }
                switch (kind) {
                case vg::LeftPress::MoveEngaged:
                    engaging.push_back(at);
                    [[fallthrough]];
                case vg::LeftPress::Move:
                    moves.push_back(at);
                    break;
                case vg::LeftPress::Wait:
                    own.push_back(at);
                    break;
                case vg::LeftPress::Give:
                case vg::LeftPress::Pass:
                    friends.push_back(at);
                    break;
                case vg::LeftPress::Attack:
                    attacks.push_back(at);
                    break;
                default:
                    break;  // the refusals, above
                }
            }
        }
    }

    POINT pickFrom(const Squares& squares) {
        return squares[static_cast<std::size_t>(dice.below(static_cast<int>(squares.size())))];
    }

    // A pixel of the square's part that the window shows, edges included.
    POINT inside(POINT squareAt) {
        const int left = squareAt.x * square;
        const int top = squareAt.y * square;
        return POINT{left + dice.below(std::min(square, width - left)),
                     top + dice.below(std::min(square, height - top))};
    }

    Press left(const Squares& squares) { return Press{WM_LBUTTONDOWN, inside(pickFrom(squares))}; }

    Dice& dice;
    int width;
    int height;
    Squares moves, engaging, attacks, friends, refusals, own, units;
};

LPARAM pointParam(POINT at) {
    return MAKELPARAM(at.x, at.y);
}

// Minimises a window from the message loop, as the desktop's shell does (show the desktop, the
// taskbar): a box's owner is disabled and ignores SC_MINIMIZE, but not ShowWindow. Posted, so that
// it happens at its turn in the queue, before the box's answer.
class Minimiser {
public:
    Minimiser() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &Minimiser::windowProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        RegisterClassW(&windowClass);
        helper = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 windowClass.hInstance, nullptr);
    }
    Minimiser(const Minimiser&) = delete;
    Minimiser& operator=(const Minimiser&) = delete;
    ~Minimiser() { DestroyWindow(helper); }

    void post(HWND window) const {
        PostMessageW(helper, WM_APP, reinterpret_cast<WPARAM>(window), 0);
    }

private:
    static constexpr wchar_t className[] = L"VellumgardStressMinimiser";

    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP) {
            ShowWindow(reinterpret_cast<HWND>(wParam), SW_MINIMIZE);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }

    HWND helper = nullptr;
};

// One battle in its own program and window, with a fresh state. Every box is answered as it
// appears; the test chooses what else happens while it is open.
class Battle {
public:
    Battle(Dice& dice, Figures& figures, const vg::BattleState& setUp)
        : dice(dice), figures(figures), setUp(setUp), program(state, watch),
          catcher([this](const CaughtBox& box, HWND) { return answer(box); }) {
        program.showCommand = SW_SHOWNOACTIVATE;
        if (program.InitInstance()) {
            window = program.mainWindow->handle();
        }
        chooser.emplace(dice, started() ? program.mainWindow->clientRect() : RECT{});
        ++figures.battles;
    }
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    ~Battle() {
        if (IsWindow(window)) {
            DestroyWindow(window);
        }
        MSG quit;
        while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }

    bool started() const { return window != nullptr; }
    bool running() const { return IsWindow(window) != FALSE; }

    // What a box does besides being answered.
    struct DuringBoxes {
        int pressPercent = 0;     // presses, and now and then the Exit command, sent to the window
        int minimisePercent = 0;  // the window minimised, and restored once the command is done
    };
    DuringBoxes duringBoxes;

    // Closes the window at the `skip`+1-th box from now, by posting WM_CLOSE while that box is
    // open, as another program or the taskbar does. The box is not answered: the close takes it
    // away. (The close button and Alt+F4 cannot close the window then: the system disables a
    // box's owner, and a disabled window ignores SC_CLOSE.)
    void closeAtBox(int skip) { closeAfterBoxes = skip; }
    bool closeSent() const { return closeWasSent; }

    // A press chosen for the battle as it stands, sometimes followed at once by a second one, as
    // a quick player makes them.
    void press() {
        send(chooser->next(state));
        if (dice.chance(5)) {
            send(chooser->next(state));
        }
        settle();
    }
    void rightPressOnAUnit() {
        send(chooser->onUnit(state));
        settle();
    }

    // File > Exit, answered No (the game goes on as it was) or Yes (the battle ends).
    void exitCommand(bool yes) {
        log("exit " + std::string(yes ? "yes" : "no"));
        exitAnswer = yes ? IDYES : IDNO;
        const std::string before = dump(state);
        const std::int64_t redraws = watch.redraws;
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(VG_COMMAND_EXIT, 0), 0);
        settle();
        if (!yes && (dump(state) != before || watch.redraws != redraws)) {
            watch.problem("Exit answered No changed the game");
        }
        exitAnswer = IDNO;
    }

    // Minimised and restored between presses: the same picture shows again, and nothing in the
    // game runs or is redrawn.
    void minimiseAndRestore() {
        if (!running()) {
            return;
        }
        log("minimise");
        ++figures.minimised;
        const std::string before = dump(state);
        const std::int64_t redraws = watch.redraws;
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        pumpMessages();
        if (!IsIconic(window)) {
            watch.problem("SC_MINIMIZE did not minimise the window");
        }
        restore();
        if (dump(state) != before || watch.redraws != redraws) {
            watch.problem("minimising and restoring ran a game step or redrew");
        }
    }

    // The close button.
    void closeButton() {
        log("close button");
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        pumpMessages();
    }

    // After each step: the battle holds together, the picture shows it, no view call came during
    // a box. Returns every problem found, with the steps of the battle so far.
    std::string problems() {
        std::vector<std::string> found = vg::findViolations(state, setUp, running());
        if (deadline.expired()) {
            found.push_back("the battle hung: a box stayed open or a message loop did not end");
        }
        found.insert(found.end(), watch.problems.begin(), watch.problems.end());
        if (running() && !IsIconic(window)) {
            const RECT client = program.mainWindow->clientRect();
            const auto& frame = static_cast<const BattleFrame&>(*program.mainWindow);
            if (std::string wrong = pictureProblem(
                    Snapshot{frame.picture().handle(), client.right, client.bottom}, state);
                !wrong.empty()) {
                found.push_back("the back buffer contradicts the state: " + wrong);
            }
        }
        if (found.empty()) {
            return "";
        }
        std::ostringstream text;
        for (const std::string& problem : found) {
            text << "  " << problem << '\n';
        }
        text << "the battle's last steps:\n";
        for (const std::string& step : steps) {
            text << "  " << step << '\n';
        }
        text << dump(state);
        return text.str();
    }

    // Once the window is gone: the message loop ends at once with 0, and the frame is deleted.
    void expectProgramEnded() {
        ASSERT_FALSE(running());
        platform::test::Deadline deadline{10000};
        EXPECT_EQ(program.run(), 0);
        EXPECT_FALSE(deadline.expired()) << "the message loop did not end";
        EXPECT_EQ(program.mainWindow, nullptr);
        EXPECT_TRUE(watch.deleted) << "the frame was not deleted";
        if (watch.viewClosed && watch.lastCaption == "VICTOLY") {
            ++figures.won;
        } else if (watch.viewClosed && watch.lastCaption == "YOU LOSE") {
            ++figures.lost;
        } else {
            ++figures.closed;
        }
    }

private:
    int answer(const CaughtBox& box) {
        ++figures.boxes;
        log("  box " + box.caption);
        if (closeWasSent) {
            watch.problem("the box \"" + box.caption + "\" opened after the close request");
        }
        if (closeAfterBoxes >= 0 && closeAfterBoxes-- == 0) {
            log("  close request during it");
            PostMessageW(window, WM_CLOSE, 0, 0);
            closeWasSent = true;
            return 0;
        }
        if (dice.chance(duringBoxes.pressPercent)) {
            for (int n = dice.below(3); n >= 0; --n) {
                const PressChooser::Press extra = chooser->anywhere();
                PostMessageW(window, extra.message, 0, pointParam(extra.at));
                ++figures.pressesDuringBoxes;
            }
            if (dice.chance(20)) {
                PostMessageW(window, WM_COMMAND, MAKEWPARAM(VG_COMMAND_EXIT, 0), 0);
                ++figures.pressesDuringBoxes;
            }
        }
        if (!minimisedDuringBox && dice.chance(duringBoxes.minimisePercent)) {
            log("  minimise during it");
            minimiser.post(window);
            minimisedDuringBox = true;
            ++figures.minimised;
        }
        const bool yesNo =
            std::find(box.buttons.begin(), box.buttons.end(), IDNO) != box.buttons.end();
        return yesNo ? exitAnswer : IDOK;
    }

    void send(const PressChooser::Press& press) {
        log(std::string(press.message == WM_LBUTTONDOWN ? "left " : "right ") +
            std::to_string(press.at.x) + " " + std::to_string(press.at.y));
        PostMessageW(window, press.message, 0, pointParam(press.at));
        ++figures.presses;
    }

    // Lets the step run to its end, then restores a window that a box's step minimised.
    void settle() {
        pumpMessages();
        if (minimisedDuringBox) {
            minimisedDuringBox = false;
            if (running() && !IsIconic(window)) {
                watch.problem("the window was not minimised during the box");
            }
            if (running()) {
                restore();
            }
        }
    }

    // Restores the window and checks what it shows on the screen.
    void restore() {
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        pumpMessages();
        if (IsIconic(window)) {
            watch.problem("SC_RESTORE did not restore the window");
            return;
        }
        const RECT client = program.mainWindow->clientRect();
        HDC screen = GetDC(window);
        const Snapshot shown{screen, client.right, client.bottom};
        ReleaseDC(window, screen);
        if (const std::string wrong = pictureProblem(shown, state); !wrong.empty()) {
            watch.problem("after restoring, the window shows what the state does not hold: " +
                          wrong);
        }
    }

    void log(std::string step) {
        steps.push_back(std::move(step));
        if (steps.size() > 40) {
            steps.pop_front();
        }
    }

    Dice& dice;
    Figures& figures;
    const vg::BattleState& setUp;
    vg::BattleState state;
    Watch watch;
    StressProgram program;
    Minimiser minimiser;
    BoxCatcher catcher;
    HWND window = nullptr;
    std::optional<PressChooser> chooser;
    std::deque<std::string> steps;  // the last steps, for a failure's report
    // Ends a box that nobody answers, or any other loop that would wait forever, with a failure.
    platform::test::Deadline deadline{120000};
    int exitAnswer = IDNO;
    int closeAfterBoxes = -1;
    bool closeWasSent = false;
    bool minimisedDuringBox = false;
};

std::string megabytes(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

class WindowUnderStress : public testing::Test {
protected:
    void SetUp() override {
        vg::setUpScenario(setUp);
        warmUp();
        pumpMessages();
        before = measureResourceUse();
        startTime = std::chrono::steady_clock::now();
    }

    // The system makes some objects of its own the first time a window, a box or a minimise needs
    // them, and keeps them; and from the second frame on, it keeps the memory of a frame that has
    // gone for the next one. Two battles first, so that the count starts from there.
    void warmUp() {
        Figures ignored;
        Dice dice{1};
        {
            Battle first{dice, ignored, setUp};
            ASSERT_TRUE(first.started());
            first.duringBoxes = {50, 50};
            first.rightPressOnAUnit();
            first.exitCommand(false);
            first.minimiseAndRestore();
            for (int i = 0; i < 30 && first.running(); ++i) {
                first.press();
            }
            const std::string failure = first.problems();
            ASSERT_TRUE(failure.empty()) << "the warm-up battle:\n" << failure;
        }
        Battle second{dice, ignored, setUp};
        second.closeButton();
    }

    // Reports the run's figures and checks that nothing was left behind.
    void report(const std::string& what) {
        pumpMessages();
        const ResourceUse after = measureResourceUse();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime).count();
        std::ostringstream line;
        line << what << " (seed " << run.seed << "): " << figures.presses << " presses, "
             << figures.pressesDuringBoxes << " presses and commands during boxes, "
             << figures.boxes << " boxes, " << figures.minimised << " minimised, "
             << figures.battles << " battles (" << figures.won << " won, " << figures.lost
             << " lost, " << figures.closed << " closed), " << seconds << " s; GDI objects "
             << before.gdiObjects << " -> " << after.gdiObjects << ", USER objects "
             << before.userObjects << " -> " << after.userObjects << ", working set "
             << megabytes(before.workingSet) << " -> " << megabytes(after.workingSet)
             << " MiB, private " << megabytes(before.privateBytes) << " -> "
             << megabytes(after.privateBytes) << " MiB";
        std::printf("%s\n", line.str().c_str());
        RecordProperty("figures", line.str());

        EXPECT_LE(after.gdiObjects, before.gdiObjects + objectTolerance);
        EXPECT_LE(after.userObjects, before.userObjects + objectTolerance);
        EXPECT_LE(after.workingSet, before.workingSet + memoryTolerance);
        EXPECT_LE(after.privateBytes, before.privateBytes + memoryTolerance);
    }

    const Settings run;
    vg::BattleState setUp;
    Figures figures;
    ResourceUse before;
    std::chrono::steady_clock::time_point startTime;
};

TEST_F(WindowUnderStress, ThousandsOfPressesBattleAfterBattle) {
    Dice dice{run.seed};
    std::string failure;
    while (figures.presses < run.presses && failure.empty()) {
        Battle battle{dice, figures, setUp};
        ASSERT_TRUE(battle.started());
        battle.duringBoxes = {15, 3};
        for (int step = 0; step < stepsPerBattle && battle.running() && failure.empty(); ++step) {
            const int roll = dice.below(1000);
            if (roll < 8) {
                battle.minimiseAndRestore();
            } else if (roll < 14) {
                battle.exitCommand(roll == 13);
            } else {
                battle.press();
            }
            failure = battle.problems();
        }
        if (battle.running() && failure.empty()) {
            battle.closeButton();
        }
        if (!failure.empty()) {
            FAIL() << "battle " << figures.battles << ":\n" << failure;
        }
        battle.expectProgramEnded();
    }
    report("presses");
}

// A close request while a box is open, at every kind of box: the window and the box go at once, no
// other box follows, the frame is deleted and the program ends; again and again.
TEST_F(WindowUnderStress, CloseRequestDuringANoticeAgainAndAgain) {
    Dice dice{run.seed ^ 0x5DEECE66Dull};
    std::int64_t closes = 0;
    while (closes < run.closes) {
        Battle battle{dice, figures, setUp};
        ASSERT_TRUE(battle.started());
        // Somewhere in the battle, up to its end.
        for (int n = dice.below(20); n > 0 && battle.running(); --n) {
            battle.press();
        }
        if (!battle.running()) {
            battle.expectProgramEnded();
            continue;
        }
        battle.closeAtBox(dice.below(3));
        const int kind = dice.below(10);
        for (int step = 0; step < stepsPerBattle && battle.running(); ++step) {
            if (kind == 0 && step == 0) {
                battle.exitCommand(false);
            } else if (kind == 1 && step == 0) {
                battle.rightPressOnAUnit();
            } else {
                battle.press();
            }
        }
        if (const std::string failure = battle.problems(); !failure.empty()) {
            FAIL() << "close " << closes << ":\n" << failure;
        }
        battle.expectProgramEnded();
        if (battle.closeSent()) {
            ++closes;
        }  // else the battle ended with fewer boxes than were to be skipped: once more
    }
    report("closes during notices " + std::to_string(closes));
}

}  // namespace
}  // namespace shelltest
