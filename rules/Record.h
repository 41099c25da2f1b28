// The battle record: the commands that reached the rules, in order, from the set-up on, as one
// line of URL-safe characters that plays the same battle again wherever it is read (Replay.h).
// docs/record-format.md describes it whole, for a reader written anywhere else.
//
// Its text has five parts separated by '~' (RecordText.h):
//   FORMAT~RULES~COUNT~COMMANDS~CHECK   e.g. 2~1~2~Dw~00246d90c81275cd (Brannoc's first move up,
//                                       then File > Exit answered Yes)
//   FORMAT    recordFormat, decimal
//   RULES     rulesVersion, decimal: what decides how the commands play and what the check covers
//   COUNT     the number of commands, decimal
//   COMMANDS  the commands in their bit code (CommandCode.h)
//   CHECK     recordCheck of the commands and the state after the last, 16 lower-case hex digits
// Format 1, which 1.0.0 wrote, has the release's version "1.0.0" for RULES and only the final
// state's check (stateCheck) for CHECK; it is read as it always was, and no longer written.
#pragma once

#include "BattleState.h"
#include "BattleView.h"
#include "Replay.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vg {

// The format recordText writes. readRecord reads it and format 1.
inline constexpr int recordFormat = 2;

// The version of the rules and of the state dump, which a record of format 2 names: it changes
// when a command could play otherwise or the dump read otherwise, and never with the release alone,
// so that a record reads in every release that plays its battle the same.
inline constexpr int rulesVersion = 1;

// The game's release version (the project's version), for the sentences that name it.
std::string_view gameVersion();

// Format 2's check of `commands` played from the set-up to `final`: FNV-1a 64 of a line of the
// record's FORMAT~RULES~COUNT~, one line for each command as it was played ("left X Y",
// "right X Y", "exit") and the state dump of `final`.
std::uint64_t recordCheck(std::span<const Command> commands, const BattleState& final);

// The record's text for `commands` from the set-up. Precondition: as for replayCommands, and no
// command after the end of the battle (commands after it are not written).
std::string recordText(std::span<const Command> commands);

// The text 1.0.0 wrote for `commands` (format 1): for the tests and tools that compare a format 1
// record with its commands. The game writes recordText's. Same precondition.
std::string formatOneText(std::span<const Command> commands);

// What readRecord found.
struct RecordReading {
    std::vector<Command> commands;  // empty unless the record is good
    std::string error;              // one sentence saying what is wrong; empty when it is good
    bool ended = false;             // the battle has ended after the commands

    bool ok() const { return error.empty(); }
};

// Reads a record's text, replaying it to decode it and to compare its check. Trusts nothing in
// the text: whatever is wrong (characters, parts, format, rules, number of commands, a command
// that is cut off, names a square off the board or comes after the end of the battle, more after
// the last command, the check) gives one sentence and no commands. Each battle has one text in
// each format: a record that reads is the very text recordText (or for format 1, formatOneText)
// writes for its commands.
RecordReading readRecord(std::string_view text);

// The same, playing the commands on `state` with `view` as they are read: a battle resumed from
// its record is read and replayed in one go. Once the text's parts are found good, `state` is
// made the battle as it begins; where the record reads, it is then the battle after its commands.
// Where it does not, `state` and what `view` was told hold part of a battle, of no use.
RecordReading readRecord(std::string_view text, BattleState& state, BattleView& view);

}  // namespace vg
