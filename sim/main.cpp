#include "Script.h"

#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);  // the output is flushed at the end and before an error, not per line
    return vg::sim::runScript(std::cin, std::cout, std::cerr);
}
