// drawBoard of the real main window against the cheapest picture of the same size: one BitBlt of
// 720 x 720 pixels between two memory device contexts, as many pixels as the board has. Both are
// timed call by call, in alternating blocks so that a change in the machine's load falls on both
// alike, and compared by their medians.
//
// Alongside, in the same blocks, the parts a drawBoard is made of, each on its own: the grass fill
// of the client area, one image's copy, and the invalidation of the window. They are made as
// loadArt makes its own and tell where the time of a picture goes.
//
//   draw-bench [--calls N]      N calls of each (default 4000)
//
// Prints one figure a line, its name and its value separated by a TAB.
#include "BattleFrame.h"
#include "Figures.h"
#include "Timing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr int boardPixels = vg::Board::playPixels;
constexpr int tileRequest = 80;  // what the renderer asks of each 60 x 60 image
constexpr int blockCalls = 50;
constexpr int warmUpCalls = 20;  // page in the buffers and the art before anything is timed

bool parseCalls(int argc, char** argv, int& calls) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--calls") == 0 && i + 1 < argc) {
            calls = std::atoi(argv[++i]);
            if (calls <= 0) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

struct Case {
    const char* name;
    std::function<void()> work;
    std::vector<double> samples;  // microseconds, one a call
};

// GDI may batch calls on Windows: flushing inside the timed span makes each call's work count.
double timeOne(const std::function<void()>& work) {
    const double begin = bench::nowMicroseconds();
    work();
    GdiFlush();
    return bench::nowMicroseconds() - begin;
}

void run(std::vector<Case>& cases, int calls) {
    for (Case& c : cases) {
        for (int i = 0; i < warmUpCalls; ++i) {
            timeOne(c.work);
        }
        c.samples.reserve(static_cast<std::size_t>(calls));
    }
    for (int done = 0; done < calls; done += blockCalls) {
        const int block = std::min(blockCalls, calls - done);
        for (Case& c : cases) {
            for (int i = 0; i < block; ++i) {
                c.samples.push_back(timeOne(c.work));
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int calls = 4000;
    if (!parseCalls(argc, argv, calls)) {
        std::fprintf(stderr, "usage: draw-bench [--calls N]\n");
        return 2;
    }

    vg::BattleState state;
    // The game's own window as it starts: art loaded, battle set up, first picture drawn. It
    // deletes itself with its window.
    auto* frame = new BattleFrame(state);
    HWND window = frame->handle();
    if (window == nullptr) {
        std::fprintf(stderr, "draw-bench: the main window could not be created\n");
        return 1;
    }
    frame->showWindow(SW_SHOWNOACTIVATE);
    frame->updateWindow();

    std::vector<Case> cases;
    {
        // The baseline's surfaces are made like the back buffer: compatible with the window's
        // device context.
        const platform::ClientDC client{window};
        const platform::Bitmap sourceBitmap =
            platform::Bitmap::compatibleWith(client.handle(), boardPixels, boardPixels);
        const platform::Bitmap targetBitmap =
            platform::Bitmap::compatibleWith(client.handle(), boardPixels, boardPixels);
        platform::MemoryDC source{client};
        platform::MemoryDC target{client};
        source.select(sourceBitmap);
        target.select(targetBitmap);

        // The parts, on surfaces made as loadArt makes the frame's; the fill goes into the
        // frame's own back buffer, which the next drawBoard paints over whole anyway.
        const platform::DeviceContext& backBuffer = frame->picture();
        const platform::Bitmap grass = platform::Bitmap::load("GRASS");
        const platform::Bitmap tree = platform::Bitmap::load("TREE");
        // Each tile in a surface of its own, as in the frame; the copies alternate between two,
        // as a picture's copies go from one image to another.
        platform::MemoryDC grassSurface{client};
        platform::MemoryDC treeSurface{client};
        grassSurface.select(grass);
        treeSurface.select(tree);
        bool treeNext = true;

        cases.push_back(
            {bench::figure::drawBoard_us, [&] { frame->redraw(); }, {}});  // redraw is drawBoard
        cases.push_back({bench::figure::copy720_us,
                         [&] { target.copyFrom(source, 0, 0, boardPixels, boardPixels); },
                         {}});
        cases.push_back({bench::figure::fill_us,
                         [&] {
                             const platform::Brush brush = platform::Brush::pattern(grass);
                             backBuffer.fillRect(frame->clientRect(), brush);
                         },
                         {}});
        cases.push_back({bench::figure::tileCopy_us,
                         [&] {
                             backBuffer.copyFrom(treeNext ? treeSurface : grassSurface, 120, 120,
                                                 tileRequest, tileRequest);
                             treeNext = !treeNext;
                         },
                         {}});
        cases.push_back({bench::figure::invalidate_us, [&] { frame->invalidate(true); }, {}});
        run(cases, calls);
    }
    DestroyWindow(window);

    std::printf("calls\t%d\n", calls);
    for (const Case& c : cases) {
        std::printf("%s\t%.1f\n", c.name, bench::median(c.samples));
    }
    std::printf("%s\t%.2f\n", bench::figure::ratio,
                bench::median(cases[0].samples) / bench::median(cases[1].samples));
    return 0;
}
