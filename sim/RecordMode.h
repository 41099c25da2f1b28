// vellumgard-sim's command line, and its two modes that write and read battle records.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace vg::sim {

// The tool as started with `args` (the arguments after the program's name):
//   (none)          runScript: the script on `in`, its events on `out`
//   --record        the same, then "record<TAB>TEXT" as the last line: the record of every press
//                   and exit the script played (none when the script has a bad line)
//   --replay TEXT   reads the record TEXT and prints the state dump after its last command
//   --solve TEXT [--positions N]
//                   the search's verdict on the battle after the record's commands (Solve.h),
//                   one field a line: "verdict<TAB>win|lost|unknown", for a win
//                   "line<TAB>RECORD" (the record's commands followed by the winning line, which
//                   --replay plays to the victory), and "positions<TAB>N", those searched; N
//                   positions at most, defaultPositions without --positions
//   --analyse TEXT  "after<TAB>n<TAB>VERDICT" for n = 0 to the record's count: the verdict on the
//                   battle after its first n commands, each within defaultPositions
// A battle the record has ended is a win after the victory and lost otherwise (no command follows
// a loss or File > Exit). A bad record prints "vellumgard-sim: record: REASON" on `err`, and bad
// arguments one line of usage; both return exitBadScript.
int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err);

}  // namespace vg::sim
