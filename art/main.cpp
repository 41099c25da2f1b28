// vellumgard-art: makes the game's 43 tile bitmaps, the pictures of them and the browser
// edition's icons from the text sources. Run through the regenerate-art build target, which
// passes the source tree's folders.
#include "ArtError.h"
#include "Generate.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: vellumgard-art <sources folder> <bitmap folder> "
                             "<picture folder> <icon folder>\n");
        return 2;
    }
    try {
        vg::art::writeFiles(vg::art::generateArt(argv[1], argv[2], argv[3], argv[4]));
    } catch (const vg::art::ArtError& error) {
        std::fprintf(stderr, "vellumgard-art: %s\n", error.what());
        return 1;
    }
    return 0;
}
