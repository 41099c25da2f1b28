// What the process holds of the system right now: GDI and USER objects and memory. For tests that
// run the window for a long time and must leave nothing behind.
//
// On Windows the object counts are GetGuiResources's. Wine does not implement that call (it
// answers 0), so there the counts are taken from what Wine keeps per process instead: the GDI
// objects are the used entries of the process's GDI handle table, which the process environment
// block points to as on Windows; the USER objects are the windows of the calling thread with all
// their children, and the menus that still exist.
#pragma once

#include <cstddef>
#include <string>

namespace platform::test {

struct ResourceUse {
    long gdiObjects = 0;
    long userObjects = 0;
    std::size_t workingSet = 0;    // bytes of the process in physical memory
    std::size_t privateBytes = 0;  // bytes committed for the process alone

    std::string describe() const;  // "GDI 71, USER 9, working set 20.1 MiB, private 8.4 MiB"
};

ResourceUse measureResourceUse();

}  // namespace platform::test
