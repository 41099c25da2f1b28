#include "Solve.h"

#include "Commands.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>

namespace vg {

namespace {

// --- Positions the search has seen -------------------------------------------------------------
//
// The one rule that cuts the search: a position equal to one it has already reached is not
// followed a second time. This is sound because the question is reachability, not a game against
// an opponent: the rules are deterministic and the computer's turns are a fixed function of the
// state, so what can be won from a position depends on the position alone, never on the line that
// reached it. If a win is reachable from a position seen again, it is reachable from its first
// occurrence, which the search follows (or has followed) anyway; a loss is proved only once the
// search has nothing left to follow, at which point every reachable position has been looked at.
//
// "Equal" is decided on an exact key, never on a hash alone, so no collision can cut a line. The
// key holds everything the rules read when they play the rest of the battle:
// - every living unit's hp, attack, defense, movement and square, and its charge up to 6:
//   counterDamage treats every charge from 6 on alike and nothing else in the battle reads it (the
//   information box shows it, but changes nothing). The flags and names never change;
// - nothing of a fallen unit but that it has fallen: it is off the board and out of the queue, and
//   no rule reads a fallen unit's record again;
// - the range marks of the play area (an occupied square keeps its mark, which a later move may
//   use). Marks outside it are never read: presses land on the play area only;
// - the turn queue in order, the current unit and the two counts of the living;
// - the computer's target list, only while a living player-side unit stands off the play area.
//   Otherwise each computer turn rewrites every entry it reads (one per living player-side unit)
//   before reading it, so what the list holds between commands is never read. In the set-up no
//   computer-side unit can push, so the player's units never leave the play area.
// The board's occupants are not in it: between commands they are exactly the living units on
// their squares (findViolations checks this after every command of the soak and the fuzzer), so
// the units' squares fix them. Terrain and passable flags never change. A unit's anchors follow
// its square and only the picture reads them; the message buffer holds the last notice's text,
// which no rule reads.

constexpr std::int32_t chargeWithoutEffect = 6;  // counterDamage is the same from here on
constexpr std::size_t unitInts = 5;
constexpr std::size_t unitsInts = unitInts * UnitTable::lastId;
constexpr std::size_t markInts = (Board::playSize * Board::playSize + 31) / 32;
constexpr std::size_t queueInts = 2;  // 13 ids of 4 bits each
// Entries of the target list read: one per living player-side unit, at most one per unit.
constexpr std::size_t targetInts = UnitTable::lastId;
constexpr std::size_t keyInts = unitsInts + markInts + queueInts + 1 + targetInts;

using Key = std::array<std::int32_t, keyInts>;

bool onPlayArea(const Unit& unit) {
    return unit.x >= 0 && unit.x < Board::playSize && unit.y >= 0 && unit.y < Board::playSize;
}

Key keyOf(const BattleState& state) {
    Key key{};
    std::size_t k = 0;
    bool playerOffPlayArea = false;
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id, k += unitInts) {
        const Unit& u = state.unit(id);
        if (!u.alive()) {
            continue;  // all zeros: fallen
        }
        playerOffPlayArea = playerOffPlayArea || (u.isPlayer == 1 && !onPlayArea(u));
        key[k] = u.hp;
        key[k + 1] = u.attack;
        key[k + 2] = u.defense;
        key[k + 3] = u.movement;
        // Squares are 0..24 (a unit is always on the board), the clamped charge 0..6.
        key[k + 4] = u.x | (u.y << 8) | (std::min(u.charge, chargeWithoutEffect) << 16);
    }
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            if (state.board.cell(x, y).inRange != 0) {
                const std::int32_t bit = x * Board::playSize + y;
                key[k + static_cast<std::size_t>(bit / 32)] |=
                    static_cast<std::int32_t>(1u << (bit % 32));
            }
        }
    }
    k += markInts;
    // Ids are 1..13 in four bits each, so a zero nibble ends the queue; 13 ids fill 52 bits.
    std::uint64_t queue = 0;
    std::int32_t shift = 0;
    for (const std::int32_t id : state.turnQueue.ids()) {
        queue |= static_cast<std::uint64_t>(id) << shift;
        shift += 4;
    }
    key[k] = static_cast<std::int32_t>(queue & 0xFFFFFFFFu);
    key[k + 1] = static_cast<std::int32_t>(queue >> 32);
    k += queueInts;
    key[k++] = state.currentUnit | (state.playersAlive << 8) | (state.enemiesAlive << 16);
    if (playerOffPlayArea) {
        const std::int32_t read =
            std::min(state.playersAlive, static_cast<std::int32_t>(targetInts));
        for (std::int32_t i = 0; i < read; ++i) {
            const TargetEntry& e = state.targets.entries[static_cast<std::size_t>(i)];
            key[k + static_cast<std::size_t>(i)] = e.x | (e.y << 8) | (e.id << 16) | (1 << 24);
        }
    }
    return key;
}

// Exact keys in insertion order and an open-addressed index over them. Only ever asked whether a
// key is new: nothing iterates over it, so its layout cannot reach a verdict or a line.
class SeenSet {
public:
    SeenSet() : slots(1024, 0) {}

    // True when `key` was not in the set; it is afterwards.
    bool insert(const Key& key) {
        if ((keys.size() + 1) * 2 > slots.size()) {
            grow();
        }
        std::size_t slot = find(key);
        if (slots[slot] != 0) {
            return false;
        }
        keys.push_back(key);
        slots[slot] = static_cast<std::uint32_t>(keys.size());
        return true;
    }

private:
    static std::uint64_t hashOf(const Key& key) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const std::int32_t v : key) {
            h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        return h;
    }

    // The slot holding `key`, or the empty one where it belongs.
    std::size_t find(const Key& key) const {
        const std::size_t mask = slots.size() - 1;
        std::size_t slot = static_cast<std::size_t>(hashOf(key)) & mask;
        while (slots[slot] != 0 && keys[slots[slot] - 1] != key) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    void grow() {
        slots.assign(slots.size() * 2, 0);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            slots[find(keys[i])] = static_cast<std::uint32_t>(i + 1);
        }
    }

    std::vector<Key> keys;
    std::vector<std::uint32_t> slots;  // 1 + index into keys; 0 for an empty slot
};

// --- Playing one press on a copy -----------------------------------------------------------------

enum class Outcome : std::uint8_t { Won, Lost, Going };

// The command, then the computer's turns, as handleLeftClick plays them (its redraw draws nothing
// the battle depends on).
Outcome play(BattleState& state, const Command& press) {
    SilentView view;
    if (commandCurrentUnit(state, view, press.x, press.y)) {
        return Outcome::Won;
    }
    return runEnemyPhase(state, view) ? Outcome::Lost : Outcome::Going;
}

// The left presses that change the battle, column by column: the only commands worth searching,
// since a refused press, a right press and a second look at the same square leave it as it was.
void pressesOf(const BattleState& state, std::vector<Command>& presses) {
    presses.clear();
    for (std::int32_t x = 0; x < Board::playSize; ++x) {
        for (std::int32_t y = 0; y < Board::playSize; ++y) {
            if (!isRefusal(leftPressOn(state, x, y))) {
                presses.push_back(Command{CommandKind::Left, x, y});
            }
        }
    }
}

// How promising a position looks: the player side's hit points against the computer side's. Only
// the order in which lines are tried depends on it, never a verdict.
std::int64_t scoreOf(const BattleState& state) {
    std::int64_t score = 0;
    for (std::int32_t id = 1; id <= UnitTable::lastId; ++id) {
        const Unit& u = state.unit(id);
        if (u.alive()) {
            score += u.isPlayer == 1 ? u.hp : -static_cast<std::int64_t>(u.hp);
        }
    }
    return score;
}

// A child position among its siblings. `order` is its place in the order it was made, which
// breaks every tie of the score, so no sort is left to decide the order of equal elements.
struct Candidate {
    std::int64_t score = 0;
    std::int32_t order = 0;
    Command press;
};

bool better(const Candidate& a, const Candidate& b) {
    return a.score != b.score ? a.score > b.score : a.order < b.order;
}

// --- The search ----------------------------------------------------------------------------------

enum class Result : std::uint8_t { Win, Exhausted, OutOfBudget };

// Narrow: most positions of a battle that can be won are won along a line that so few of the most
// promising positions at each level already hold, and a narrow beam is cheap.
constexpr std::int64_t firstBeamWidth = 8;

// Every phase of the search can stop after any position and go on later exactly where it stopped
// (Solver::advance): a caller that shows progress or takes a cancel between chunks gets the same
// verdict and line as one that searches in one go.
class Search {
public:
    explicit Search(const BattleState& root, const SolveOptions& options)
        : root(root), options(options) {}

    // Every position reachable from the root, depth first, the most promising child first, until
    // `positions` reaches `cap`; a later call goes on where the last one stopped. A win leaves its
    // line in `line`; Exhausted means that no reachable position is won.
    Result depthFirst(std::int64_t cap);

    // A beam `width` positions wide, level by level from the root: finds wins far from it that the
    // depth-first search, which dives along one line, does not reach within its budget. The first
    // win found is one of the shortest the beam holds. Exhausted only when the beam never had to
    // drop a position, so that it followed every reachable one. A call after a pause goes on with
    // the same beam; any other result ends it.
    Result beam(std::int64_t width, std::int64_t cap);

    std::int64_t positions = 0;
    std::int64_t pauseAt = 0;  // a phase stops when positions reaches it, and is resumed
    bool paused = false;       // the last phase stopped for the pause, not for its cap
    std::vector<Command> line;

private:
    // One more command played on a copy, if neither the pause nor the cap stops it.
    bool spend(std::int64_t cap) {
        paused = positions < cap && positions >= pauseAt;
        if (paused || positions >= cap) {
            return false;
        }
        ++positions;
        return true;
    }

    struct Frame {
        BattleState state;
        std::vector<Candidate> children;  // not yet followed, the most promising last
        Command via;                      // the press that led here from the frame below
        std::size_t pressesDone = 0;      // presses of this position played so far
        bool expanded = false;            // every press played, children sorted
    };

    struct Step {
        std::int32_t parent;  // the position's index in the level before
        Command press;
    };
    struct Child {
        Candidate candidate;
        std::int32_t parent;
    };
    struct Beam {
        // Written out, not defaulted: clang does not yet see the members' initialisers as the
        // optional below is declared, and would take Beam for not default-constructible.
        Beam() {}  // NOLINT(modernize-use-equals-default)
        std::vector<std::vector<Step>> steps;  // every level's positions, for the line
        std::vector<BattleState> level;        // the positions the beam holds now
        SeenSet seen;
        std::vector<Child> children;  // of the level, made so far
        bool dropped = false;         // a level had more children than the beam's width
        std::size_t parent = 0;       // the position of the level whose presses are played
        std::size_t press = 0;        // its next press
        bool keeping = false;         // the children are chosen; the kept ones are being played
        std::size_t kept = 0;
        std::vector<Step> keptSteps;
        std::vector<BattleState> next;
    };

    Result endBeam(Result result) {
        beamNow.reset();
        return result;
    }

    const BattleState& root;
    const SolveOptions& options;
    std::vector<Command> presses;
    // The depth-first search between its slices.
    bool started = false;
    std::vector<Frame> stack;
    SeenSet seen;
    // The beam under way, if one is.
    std::optional<Beam> beamNow;
};

Result Search::depthFirst(std::int64_t cap) {
    // Plays every press of the top frame's position and keeps the children worth following.
    const auto expand = [&](Frame& frame) -> std::optional<Result> {
        pressesOf(frame.state, presses);
        for (; frame.pressesDone < presses.size(); ++frame.pressesDone) {
            const Command& press = presses[frame.pressesDone];
            if (!spend(cap)) {
                return Result::OutOfBudget;
            }
            BattleState child = frame.state;
            const Outcome outcome = play(child, press);
            if (outcome == Outcome::Won) {
                line.clear();
                for (std::size_t i = 1; i < stack.size(); ++i) {
                    line.push_back(stack[i].via);
                }
                line.push_back(press);
                return Result::Win;
            }
            if (outcome == Outcome::Lost ||
                (options.transpositions && !seen.insert(keyOf(child)))) {
                continue;
            }
            frame.children.push_back(
                Candidate{scoreOf(child), static_cast<std::int32_t>(frame.pressesDone), press});
        }
        std::sort(frame.children.begin(), frame.children.end(),
                  [](const Candidate& a, const Candidate& b) { return better(b, a); });
        frame.expanded = true;
        return std::nullopt;
    };

    if (!started) {
        started = true;
        seen.insert(keyOf(root));
        stack.push_back(Frame{root, {}, {}, 0, false});
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (!top.expanded) {
            // A frame left half expanded when the last slice ran out goes on where it stopped.
            if (const auto result = expand(top)) {
                return *result;
            }
            continue;
        }
        if (top.children.empty()) {
            stack.pop_back();
            continue;
        }
        // The child's position is played again rather than kept: a dive hundreds of commands
        // deep would otherwise hold every sibling's whole state along the way.
        if (!spend(cap)) {
            return Result::OutOfBudget;
        }
        const Command press = top.children.back().press;
        top.children.pop_back();
        Frame next{top.state, {}, press, 0, false};
        play(next.state, press);
        stack.push_back(std::move(next));
    }
    return Result::Exhausted;
}

Result Search::beam(std::int64_t width, std::int64_t cap) {
    if (!beamNow) {
        beamNow.emplace();
        beamNow->level.push_back(root);
        beamNow->seen.insert(keyOf(root));
    }
    Beam& b = *beamNow;

    const auto lineTo = [&](std::int32_t parent, const Command& last) {
        line.assign(1, last);
        for (std::size_t depth = b.steps.size(); depth-- > 0 && parent >= 0;) {
            const Step& step = b.steps[depth][static_cast<std::size_t>(parent)];
            line.push_back(step.press);
            parent = step.parent;
        }
        std::reverse(line.begin(), line.end());
    };

    while (!b.level.empty()) {
        if (!b.keeping) {
            for (; b.parent < b.level.size(); ++b.parent, b.press = 0) {
                pressesOf(b.level[b.parent], presses);
                for (; b.press < presses.size(); ++b.press) {
                    const Command& press = presses[b.press];
                    if (!spend(cap)) {
                        return paused ? Result::OutOfBudget : endBeam(Result::OutOfBudget);
                    }
                    BattleState child = b.level[b.parent];
                    const Outcome outcome = play(child, press);
                    if (outcome == Outcome::Won) {
                        lineTo(static_cast<std::int32_t>(b.parent), press);
                        return endBeam(Result::Win);
                    }
                    if (outcome == Outcome::Lost || !b.seen.insert(keyOf(child))) {
                        continue;
                    }
                    const auto order = static_cast<std::int32_t>(b.children.size());
                    b.children.push_back(Child{Candidate{scoreOf(child), order, press},
                                               static_cast<std::int32_t>(b.parent)});
                }
            }
            b.kept = std::min(b.children.size(), static_cast<std::size_t>(width));
            b.dropped = b.dropped || b.kept < b.children.size();
            std::partial_sort(
                b.children.begin(), b.children.begin() + static_cast<std::ptrdiff_t>(b.kept),
                b.children.end(),
                [](const Child& x, const Child& y) { return better(x.candidate, y.candidate); });
            b.keeping = true;
        }
        while (b.keptSteps.size() < b.kept) {
            // Played again rather than kept: a wide beam's level has tens of thousands of
            // children, and only the few it keeps need their whole state.
            if (!spend(cap)) {
                return paused ? Result::OutOfBudget : endBeam(Result::OutOfBudget);
            }
            const Child& child = b.children[b.keptSteps.size()];
            b.next.push_back(b.level[static_cast<std::size_t>(child.parent)]);
            play(b.next.back(), child.candidate.press);
            b.keptSteps.push_back(Step{child.parent, child.candidate.press});
        }
        // Step i of a level belongs to position i of the level after it; the root has none.
        b.steps.push_back(std::move(b.keptSteps));
        b.level = std::move(b.next);
        b.keptSteps.clear();
        b.next.clear();
        b.children.clear();
        b.parent = 0;
        b.press = 0;
        b.keeping = false;
    }
    // With positions dropped on the way, an empty level proves nothing.
    return endBeam(b.dropped ? Result::OutOfBudget : Result::Exhausted);
}

// Notes the end of the battle and whether it was the victory.
class EndView final : public BattleView {
public:
    bool showNotice(const Notice& notice) override {
        won = won || std::string_view(notice.caption) == "VICTOLY";
        return true;
    }
    void redraw() override {}
    void close() override { ended = true; }

    bool ended = false;
    bool won = false;
};

}  // namespace

const char* verdictName(Verdict verdict) {
    switch (verdict) {
    case Verdict::Win:
        return "win";
    case Verdict::Lost:
        return "lost";
    case Verdict::Unknown:
        break;
    }
    return "unknown";
}

bool lineWins(const BattleState& state, const std::vector<Command>& line) {
    BattleState copy = state;
    EndView view;
    for (const Command& command : line) {
        if (view.ended || command.kind != CommandKind::Left) {
            return false;
        }
        playCommand(copy, view, command);
    }
    return view.ended && view.won && copy.enemiesAlive == 0;
}

// The schedule of the phases, as a machine that a pause leaves where it was: rounds of a beam,
// each four times as wide as the last, and after each as many positions again of the depth-first
// search, which goes on where it stopped. The narrow beam finds most wins soon and short; the
// depth-first search proves the losses near a battle's end, where few positions are left; the
// wider beams find the wins that lie behind a narrow beam's choices. Without transpositions, the
// depth-first search alone.
struct Solver::Machine {
    enum class Phase : std::uint8_t { Beam, DepthFirst, DepthFirstOnly, Done };

    Machine(const BattleState& state, const SolveOptions& options)
        : root(state), options(options), search(root, this->options) {}

    BattleState root;
    SolveOptions options;
    Search search;
    Phase phase = Phase::Beam;
    Result result = Result::OutOfBudget;
    std::int64_t width = firstBeamWidth;
    std::int64_t beamFrom = 0;  // positions when the beam began
    std::int64_t depthFirstCap = 0;
    Solution solution;
};

Solver::Solver(const BattleState& state, const SolveOptions& options)
    : machine(std::make_unique<Machine>(state, options)) {
    Machine& m = *machine;
    m.options.positions = std::max<std::int64_t>(m.options.positions, 0);
    if (state.enemiesAlive == 0 || state.playersAlive == 0) {
        m.solution.verdict = state.enemiesAlive == 0 ? Verdict::Win : Verdict::Lost;
        m.phase = Machine::Phase::Done;
    } else if (!m.options.transpositions) {
        m.phase = Machine::Phase::DepthFirstOnly;
    }
}

namespace {

// The state after `commands`, with an ended battle that was not won given no living player-side
// unit: as far as the search is concerned, it is lost.
BattleState positionAfter(std::span<const Command> commands) {
    BattleState state;
    SilentView view;
    if (replayCommands(state, view, commands) && state.enemiesAlive != 0) {
        state.playersAlive = 0;
    }
    return state;
}

}  // namespace

Solver::Solver(std::span<const Command> commands, const SolveOptions& options)
    : Solver(positionAfter(commands), options) {}

Solver::~Solver() = default;

bool Solver::advance(std::int64_t positions) {
    Machine& m = *machine;
    Search& search = m.search;
    const std::int64_t budget = m.options.positions;
    const std::int64_t most = std::numeric_limits<std::int64_t>::max() - search.positions;
    search.pauseAt = search.positions + std::clamp<std::int64_t>(positions, 0, most);
    while (m.phase != Machine::Phase::Done) {
        switch (m.phase) {
        case Machine::Phase::DepthFirstOnly:
            m.result = search.depthFirst(budget);
            if (search.paused) {
                return false;
            }
            m.phase = Machine::Phase::Done;
            break;
        case Machine::Phase::Beam:
            if (search.positions >= budget) {
                m.phase = Machine::Phase::Done;
                break;
            }
            m.result = search.beam(m.width, budget);
            if (search.paused) {
                return false;
            }
            if (m.result == Result::OutOfBudget) {
                const std::int64_t slice = std::max<std::int64_t>(search.positions - m.beamFrom, 1);
                m.depthFirstCap = std::min(budget, search.positions + slice);
                m.phase = Machine::Phase::DepthFirst;
            } else {
                m.phase = Machine::Phase::Done;
            }
            break;
        case Machine::Phase::DepthFirst:
            m.result = search.depthFirst(m.depthFirstCap);
            if (search.paused) {
                return false;
            }
            if (m.result == Result::OutOfBudget) {
                m.width *= 4;
                m.beamFrom = search.positions;
                m.phase = Machine::Phase::Beam;
            } else {
                m.phase = Machine::Phase::Done;
            }
            break;
        case Machine::Phase::Done:
            break;
        }
        if (m.phase == Machine::Phase::Done) {
            finish();
        }
    }
    return true;
}

void Solver::finish() {
    Machine& m = *machine;
    m.solution.positions = m.search.positions;
    if (m.result == Result::Exhausted) {
        m.solution.verdict = Verdict::Lost;
    } else if (m.result == Result::Win && lineWins(m.root, m.search.line)) {
        // Reported only as the rules play it; a line they do not take to the victory would be a
        // fault of the search, and is no win.
        m.solution.verdict = Verdict::Win;
        m.solution.line = m.search.line;
    }
}

std::int64_t Solver::positions() const {
    return machine->search.positions;
}

const Solution& Solver::solution() const {
    return machine->solution;
}

Solution solve(const BattleState& state, const SolveOptions& options) {
    Solver solver(state, options);
    while (!solver.advance(options.positions)) {
    }
    return solver.solution();
}

}  // namespace vg
