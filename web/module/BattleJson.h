// The battle as the page reads it: JSON texts made from the rules' own records and answers, so the
// page's panels and layer hold no account of the rules of their own.
#pragma once

#include "BattleState.h"
#include "Forecast.h"
#include "Record.h"
#include "ReplayView.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vg::web {

// The counters, the turn queue (front first), the squares the picture shows lit (where the current
// unit may move; not those a unit stands on, which its picture covers) and every unit 1..13,
// fallen ones included:
//   {"current":1,"players":5,"enemies":8,"ended":false,"queue":[1,2,...],"lit":[[0,9],[1,9]],
//    "units":[{"id":1,"name":"Brannoc","player":true,"alive":true,"hp":120,"attack":60,
//              "defense":25,"movement":26,"moves":2,"charge":0,"skill":"Push Back",
//              "gives":false,"x":0,"y":10},...]}
std::string battleJson(const BattleState& state, bool ended);

// The play area's ground, which never changes: the six kinds by code with their name and their
// factor on a blow struck into or from them, then each square's code and whether a unit may stand
// there, column by column (square (x, y) is entry x * 12 + y):
//   {"kinds":[{"name":"Grass","factor":1},...],"terrain":[1,1,...],"passable":[false,...]}
std::string boardJson(const BattleState& state);

// A forecast: what the press is, its notices as [caption, text], the units whose hp or square it
// changes as they would be after it ({id, hp, x, y}), every unit it changes in any field before
// and after, whether it wins the battle, who is current after it, the computer-side units that
// strike the commanded unit in the computer's turns right after it, and what an attack's numbers
// leave out: a Push Back that could not push (the defender, its extra damage, the square that
// blocked it) and a counter-attack held at the floor of 1 hit point (the attacker, the counter's
// damage), each null where there is none:
//   {"press":"attack","notices":[["Battle Ensues!","..."]],"units":[{"id":7,"hp":70,"x":3,"y":8}],
//    "changes":[{"id":7,"before":{...},"after":{...}}],"won":false,"next":2,"struckBy":[],
//    "pushBlocked":{"id":7,"extra":15,"x":3,"y":7},"counterFloor":null}
// where before and after hold hp, attack, defense, movement, moves, charge, x and y.
std::string forecastJson(const Forecast& forecast);

// A reply: the whole press, the computer's turns after it included. Its notices as [caption, text];
// the units whose hp or square it changes, as it leaves them ({id, hp, x, y}); each computer-side
// turn with the squares its walk enters, in order, the unit it strikes (null for none) and that
// unit's hp as the blow falls and as the turn leaves it ([before, after], null without a blow);
// whether it wins or loses the battle; the player-side unit whose turn comes after it (null once
// the battle is over):
//   {"notices":[["Battle Ensues!","..."]],"units":[{"id":1,"hp":75,"x":6,"y":8}],
//    "turns":[{"id":6,"walk":[[7,7],[6,7]],"target":1,"targetHp":[120,75]}],"won":false,
//    "lost":false,"next":2}
std::string replyJson(const Reply& reply);

// Squares as [[x, y], ...].
std::string squaresJson(const std::vector<Square>& squares);

// A command of a record as the battle had it, for the page to name in words: who was to act (the
// current unit before it), who stood on its square (0 for none), and for a left press the forecast
// of it in the battle before it, which says what the press did (null for a right press or Exit).
struct ShownCommand {
    Command command;
    std::int32_t unit = 0;
    std::int32_t target = 0;
    std::optional<Forecast> forecast;
};

// `command` as it is about to be played on `before`.
ShownCommand showCommand(const BattleState& before, const Command& command);

// A battle played again from its record, as the page shows it: whether it has ended, its log
// (every notice but File > Exit's question, as [caption, text, computer]), and the command shown
// last, where there is one, with its own notices (those from `lastFrom` on, the question
// included, as [caption, text]):
//   {"ended":false,"log":[["Battle Ensues!","...",false],...],
//    "command":{"kind":"left","x":3,"y":9,"unit":2,"target":7,"forecast":{...}},
//    "notices":[["Battle Ensues!","..."]]}
// with "forecast" as forecastJson has it, or null. "command" is null and "notices" empty where
// `last` is null.
std::string replayedJson(std::span<const LoggedNotice> notices, std::size_t lastFrom,
                         const ShownCommand* last, bool ended);

// A shared battle's record, read: {"commands":45}.
std::string sharedJson(std::size_t commands);

// What is wrong with a record: {"error":"SENTENCE"}.
std::string errorJson(std::string_view sentence);

}  // namespace vg::web
