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
// A bad record prints "vellumgard-sim: record: REASON" on `err`, and bad arguments one line of
// usage; both return exitBadScript.
int runTool(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
            std::ostream& err);

}  // namespace vg::sim
