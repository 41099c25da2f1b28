// Can the battle still be won from here, and how? The rules have no chance in them and the
// computer's turns are a fixed function of the board, so the question is one player's: is a won
// position reachable by the player's left presses? The search answers it in one of three ways,
// each exact in what it claims:
//   win      with a line of left presses that the real rules, played on a copy, took to the victory
//   lost     every position reachable from here was looked at and none is won (see Solve.cpp for
//            the one rule that cuts the search, and why it can never cut a win)
//   unknown  the budget of positions ran out first; this says nothing about the battle
// The budget counts positions, never time, and no order is left to a library, so the same
// position gives the same verdict and the same line on every machine and in every edition.
#pragma once

#include "BattleState.h"
#include "Record.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace vg {

enum class Verdict : std::uint8_t {
    Win,
    Lost,
    Unknown,
};

// "win", "lost" or "unknown": the verdict as the tools print it.
const char* verdictName(Verdict verdict);

// Positions searched when the caller names no budget: enough for about 94 % of the positions of
// played battles (docs/performance.md), and few enough for the browser's worker to answer within
// half a second.
inline constexpr std::int64_t defaultPositions = 250000;

struct SolveOptions {
    std::int64_t positions = defaultPositions;  // commands the search may play on copies
    // Off, the proof of a loss follows every line to its end without ever recognising a position
    // it has seen: only the tests use that, to check the cut against a search without it.
    bool transpositions = true;
};

struct Solution {
    Verdict verdict = Verdict::Unknown;
    std::vector<Command> line;   // for a win: the left presses from the position to the victory
    std::int64_t positions = 0;  // commands the search played on copies, at most the budget
};

// The verdict for `state` as it stands between two commands. A battle already won is a win with
// an empty line and one already lost is lost, both without a search. Precondition: otherwise the
// current unit is a living player-side unit, as whenever a left press arrives, and the state holds
// together (findViolations finds nothing).
Solution solve(const BattleState& state, const SolveOptions& options = {});

// The same search in chunks, for a caller that shows its progress or may cancel it between them
// (the browser's worker). However it is cut into chunks, it gives what solve gives.
class Solver {
public:
    // Same precondition as solve. Keeps its own copy of `state`.
    Solver(const BattleState& state, const SolveOptions& options = {});
    // The battle after `commands` from the set-up (a record's, which readRecord has accepted). A
    // battle they have ended is a win after the victory and lost otherwise: no command follows a
    // loss or File > Exit, so no line wins from there.
    Solver(std::span<const Command> commands, const SolveOptions& options = {});
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Searches until `positions` more have been searched or the search has ended; true when it
    // has ended, and solution() holds its answer.
    bool advance(std::int64_t positions);

    std::int64_t positions() const;  // searched so far
    const Solution& solution() const;

private:
    struct Machine;
    void finish();

    std::unique_ptr<Machine> machine;
};

// Whether `line`, played from `state` with the window's entry points on a copy, wins the battle
// at its last command and not before: how every win is checked before it is reported.
bool lineWins(const BattleState& state, const std::vector<Command>& line);

}  // namespace vg
