#include "Script.h"

#include <iostream>

int main() {
    std::ios::sync_with_stdio(false);
    return vg::sim::runScript(std::cin, std::cout, std::cerr);
}
