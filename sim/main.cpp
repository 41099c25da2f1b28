#include "RecordMode.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);  // the output is flushed at the end and before an error, not per line
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return vg::sim::runTool(args, std::cin, std::cout, std::cerr);
}
