/*
 * Plays random battles and tests each one while it runs and after it ends. For every command,
 * PressChooser picks a press from the current state, playPress plays it, and findViolations and
 * CheckingView say whether something broke. A battle that holds then has its record checked, and
 * the first solvedBattles battles are generated again to test the search along the way. Everything
 * random comes from battleSeed, so the order and number of draws in PressChooser decide which
 * battle a seed stands for. The results gather in one Report, which keeps the text of the first
 * failure only.
 */
#include "Soak.h"

#include "BattleView.h"
#include "Commands.h"
#include "Invariants.h"
#include "Record.h"
#include "RecordCheck.h"
#include "Scenario.h"
#include "Solve.h"

#include <random>
#include <sstream>
#include <string_view>
#include <vector>

namespace vg::soak {

namespace {

// Counts what the rules tell the player and catches any call after the close request or any
// notice the game does not have.
class CheckingView final : public BattleView {
public:
    bool showNotice(const Notice& notice) override {
        afterClose(notice.caption);
        if (!knownCaption(notice.caption)) {
            problem = std::string("unknown notice caption \"") + notice.caption + "\"";
        }
        // Both flags stay set once raised. The comparison is by exact text, so the spelling must
        // match the notice's caption.
        won = won || std::string_view(notice.caption) == "VICTOLY";
        lost = lost || std::string_view(notice.caption) == "YOU LOSE";
        return false;
    }
    void redraw() override { afterClose("redraw"); }
    void close() override {
        // Tested before the flag is set, so the first close passes and a second one is reported.
        afterClose("close");
        closed = true;
    }

    bool closed = false;
    bool won = false;
    bool lost = false;
    std::string problem;

private:
    void afterClose(std::string_view what) {
        if (closed && problem.empty()) {
            problem = "the view was called after close: " + std::string(what);
        }
    }
    static bool knownCaption(std::string_view caption) {
        for (std::string_view known :
             {"NO", "Nope", "The Giving of the Health!", "BOO", "Notice of Death", "VICTOLY",
              "YOU LOSE", "Unit Information", "Battle Ensues!", "Still More Battle Ensues!"}) {
            if (caption == known) {
                return true;
            }
        }
        return false;
    }
};

struct Press {
    bool left;
    std::int32_t px, py;
};

// Chooses the next press: mostly commands that move the battle on, with refusals, right presses
// and presses anywhere mixed in.
class PressChooser {
public:
    explicit PressChooser(std::uint64_t seed) : random(seed) {}

    // The roll is 0 to 99, and an empty list lets it fall to the next test that fits. With every
    // list filled, attacks take 50 rolls in 100, moves 5, the wait 8, friends 5, refusals 10 and a
    // press anywhere 22. Without attacks, engaging moves take 40 and moves 15. Without moves of
    // either kind or attacks, any roll below 63 is a wait.
    Press next(const BattleState& state) {
        const Unit& current = state.unit(state.currentUnit);
        collect(state);
        const int roll = pick(100);
        if (roll < 50 && !attacks.empty()) {
            return onSquare(attacks);
        }
        if (roll < 40 && !engaging.empty()) {
            return onSquare(engaging);
        }
        if (roll < 55 && !moves.empty()) {
            return onSquare(moves);
        }
        if (roll < 63) {
            return Press{true, squareCentre(current.x), squareCentre(current.y)};  // wait
        }
        if (roll < 68 && !friends.empty()) {
            return onSquare(friends);
        }
        if (roll < 78 && !refusals.empty()) {
            return onSquare(refusals);
        }
        // Rolls 78 to 87 press right and 88 to 99 left; a lower roll that found its lists empty
        // also presses right. Braces evaluate their values in order, so x is drawn before y
        // whatever the compiler.
        return Press{roll >= 88, pick(Board::playPixels),
                     pick(Board::playPixels)};  // anywhere, either button
    }

private:
    using Squares = std::vector<std::pair<std::int32_t, std::int32_t>>;

    // The squares sorted by what a left press on them would do, as the rules decide it.
    void collect(const BattleState& state) {
        for (Squares* list : {&moves, &engaging, &attacks, &friends, &refusals}) {
            list->clear();
        }
        for (std::int32_t x = 0; x < Board::playSize; ++x) {
            for (std::int32_t y = 0; y < Board::playSize; ++y) {
                const LeftPress kind = leftPressOn(state, x, y);
                if (isRefusal(kind)) {
                    refusals.push_back({x, y});
                    continue;
                }
                switch (kind) {
                case LeftPress::MoveEngaged:
                    // The fall-through puts an engaging square in both lists, so `moves` holds
                    // every move and `engaging` the part of them that gets its own weight.
                    engaging.push_back({x, y});
                    [[fallthrough]];
                case LeftPress::Move:
                    moves.push_back({x, y});
                    break;
                case LeftPress::Give:
                case LeftPress::Pass:
                    friends.push_back({x, y});
                    break;
                case LeftPress::Attack:
                    attacks.push_back({x, y});
                    break;
                default:
                    break;  // a wait is chosen by its own weight, on the unit's square
                }
            }
        }
    }
    // The bound must be above 0. A plain remainder gives the same number with every standard
    // library, which std::uniform_int_distribution does not promise; its bias is negligible for
    // bounds this small against 64 bits.
    std::int32_t pick(std::int32_t bound) {
        return static_cast<std::int32_t>(random() % static_cast<std::uint64_t>(bound));
    }
    // The list must not be empty, which next() tests before each call. With squares of 60 pixels,
    // column 3 gives an x from 180 to 239.
    Press onSquare(const Squares& squares) {
        const auto& [x, y] =
            squares[static_cast<std::size_t>(pick(static_cast<std::int32_t>(squares.size())))];
        // Anywhere inside the square, edges included.
        return Press{true, x * Board::squarePixels + pick(Board::squarePixels),
                     y * Board::squarePixels + pick(Board::squarePixels)};
    }

    std::mt19937_64 random;
    Squares moves, engaging, attacks, friends, refusals;  // the current unit's choices
};

// Battle i of a run gets its own well-mixed seed (splitmix64), so it can be replayed alone.
std::uint64_t battleSeed(std::uint64_t seed, std::int64_t battle) {
    // The arithmetic wraps modulo 2^64 by design of the generator. The multipliers are odd and the
    // shift steps reversible, so two battles of one run cannot get the same seed. The + 1 makes
    // battle 0 add the constant too.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(battle + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Plays a chosen press as the window takes it, and gives it as the record keeps it.
Command playPress(BattleState& state, BattleView& view, const Press& press) {
    if (press.left) {
        handleLeftClick(state, view, press.px, press.py);
    } else {
        handleRightClick(state, view, press.px, press.py);
    }
    return Command{press.left ? CommandKind::Left : CommandKind::Right, squareFromPixel(press.px),
                   squareFromPixel(press.py)};
}

}  // namespace

// Must draw exactly as run() does, from the same seed, set-up and chooser, or the commands would
// belong to another battle. It checks no invariants, so it goes on where run() stops at a
// violation.
std::vector<Command> randomBattle(std::uint64_t seed, std::int64_t battle,
                                  std::int64_t commandCap) {
    BattleState state;
    setUpScenario(state);
    CheckingView view;
    PressChooser chooser(battleSeed(seed, battle));
    std::vector<Command> commands;
    for (std::int64_t command = 0; command < commandCap && !view.closed; ++command) {
        commands.push_back(playPress(state, view, chooser.next(state)));
    }
    return commands;
}

namespace {

// The search on every tenth position of one battle: each win's line is played on a copy, the
// invariants checked after every command, and must end in the victory at its last command.
void solvePositions(const Settings& settings, std::int64_t battle, const BattleState& setUp,
                    Report& report) {
    const std::vector<Command> commands = randomBattle(settings.seed, battle, settings.commandCap);
    BattleState state;
    setUpScenario(state);
    CheckingView view;
    // n counts the commands already played, so 0 is the battle as set up and the position after
    // the last command is included if the battle is still open. A battle of 25 commands is
    // searched after 0, 10 and 20.
    for (std::size_t n = 0; n <= commands.size() && !view.closed; ++n) {
        if (n % 10 == 0) {
            const Solution solution = solve(state, SolveOptions{settings.solvePositions, true});
            // The verdict's number is the index, so its values must stay within 0 to 2 and in the
            // order Report::solved gives.
            ++report.solved[static_cast<std::size_t>(solution.verdict)];
            std::string problem;
            if (solution.positions > settings.solvePositions) {
                problem = "the search went over its budget";
            }
            // The line gets its own state and view, leaving the battle itself where it was for the
            // commands still to come.
            BattleState copy = state;
            CheckingView lineView;
            for (std::size_t i = 0; i < solution.line.size() && problem.empty(); ++i) {
                // Tested before a command is played: closing on the line's last command is right,
                // and closing with commands left over is a failure.
                if (lineView.closed) {
                    problem = "the winning line goes on after the end of the battle";
                    break;
                }
                playCommand(copy, lineView, solution.line[i]);
                std::vector<std::string> found = findViolations(copy, setUp, !lineView.closed);
                if (!lineView.problem.empty()) {
                    found.push_back(lineView.problem);
                }
                if (!found.empty()) {
                    problem = "along the winning line: " + found.front();
                }
            }
            // A win with an empty line fails here as well, since no notice of victory was seen.
            if (problem.empty() && solution.verdict == Verdict::Win && !lineView.won) {
                problem = "the winning line does not win";
            }
            if (!problem.empty()) {
                ++report.violations;
                if (report.firstFailure.empty()) {
                    std::vector<Command> battleAndLine(
                        commands.begin(), commands.begin() + static_cast<std::ptrdiff_t>(n));
                    battleAndLine.insert(battleAndLine.end(), solution.line.begin(),
                                         solution.line.end());
                    report.firstFailure =
                        "battle " + std::to_string(battle) + ", the search after " +
                        std::to_string(n) + " commands: " + problem +
                        "\nthe record of the battle and the line: " + recordText(battleAndLine) +
                        "\n";
                }
                // One failure ends the work on this battle, so it adds at most one violation here
                // and its later positions are not searched.
                return;
            }
        }
        if (n < commands.size()) {
            playCommand(state, view, commands[n]);
        }
    }
}

}  // namespace

Report run(const Settings& settings) {
    Report report;
    // Kept as set up and never played on: findViolations compares each state with it.
    BattleState setUp;
    setUpScenario(setUp);

    for (std::int64_t battle = 0; battle < settings.battles; ++battle) {
        BattleState state;
        setUpScenario(state);
        CheckingView view;
        PressChooser chooser(battleSeed(settings.seed, battle));
        std::ostringstream script;
        // The script reader skips lines starting with '#', so this heading can stay in the text
        // that is replayed.
        script << "# soak seed " << settings.seed << ", battle " << battle << "\n";
        std::vector<Command> commands;
        bool failed = false;

        std::int64_t command = 0;
        for (; command < settings.commandCap && !view.closed; ++command) {
            const Press press = chooser.next(state);
            script << (press.left ? "left " : "right ") << press.px << ' ' << press.py << '\n';
            commands.push_back(playPress(state, view, press));
            ++report.commands;

            std::vector<std::string> problems = findViolations(state, setUp, !view.closed);
            if (!view.problem.empty()) {
                problems.push_back(view.problem);
            }
            if (!problems.empty()) {
                // Counts the command once, however many problems it shows; the failure text lists
                // them all. The battle then stops, as what follows would be played from a broken
                // state.
                ++report.violations;
                if (report.firstFailure.empty()) {
                    std::ostringstream failure;
                    failure << "battle " << battle << ", after command " << command + 1 << ":\n";
                    for (const std::string& p : problems) {
                        failure << "  " << p << '\n';
                    }
                    failure << "replay with vellumgard-sim:\n" << script.str();
                    report.firstFailure = failure.str();
                }
                failed = true;
                break;
            }
        }

        // A battle that broke is not recorded: it already counts as a violation, and its length
        // stays out of the figures.
        if (!failed) {
            std::size_t length = 0;
            const std::string problem = checkRecord(commands, state, length);
            if (problem.empty()) {
                report.records.lengths.push_back(static_cast<std::int64_t>(length));
            } else {
                ++report.violations;
                if (report.firstFailure.empty()) {
                    report.firstFailure = "battle " + std::to_string(battle) + ": " + problem +
                                          "\nreplay with vellumgard-sim:\n" + script.str();
                }
                failed = true;
            }
        }

        if (battle < settings.solvedBattles) {
            solvePositions(settings, battle, setUp, report);
        }

        ++report.battles;
        // A battle that broke before it was won or lost enters none of the three counts, so they
        // can add up to less than `battles`. With 2 won, 1 lost, 1 stopped by the cap and 1
        // broken, they give 4 of 5.
        if (view.won) {
            ++report.wins;
        } else if (view.lost) {
            ++report.losses;
        } else if (!failed) {
            ++report.unfinished;
            if (report.firstUnfinished.empty()) {
                report.firstUnfinished = script.str();
            }
        }
    }
    return report;
}

}  // namespace vg::soak
