// drawBoard of the real main window against the cheapest picture of the same size: one BitBlt of
// 720 x 720 pixels between two memory device contexts, as many pixels as the board has. Both are
// timed call by call, in alternating blocks so that a change in the machine's load falls on both
// alike, and compared by their medians.
//
//   draw-bench [--calls N]      N calls of each (default 4000)
//
// Prints one figure a line, its name and its value separated by a TAB.
#include "BattleFrame.h"
#include "Timing.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int boardPixels = 720;  // 12 squares of 60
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

// GDI may batch calls on Windows: flushing inside the timed span makes each call's work count.
template <typename Work> double timeOne(Work work) {
    const double begin = bench::nowMicroseconds();
    work();
    GdiFlush();
    return bench::nowMicroseconds() - begin;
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

    std::vector<double> draws;
    std::vector<double> copies;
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

        const auto draw = [&] { frame->redraw(); };  // redraw is drawBoard, nothing more
        const auto copy = [&] { target.copyFrom(source, 0, 0, boardPixels, boardPixels); };
        for (int i = 0; i < warmUpCalls; ++i) {
            timeOne(draw);
            timeOne(copy);
        }
        draws.reserve(static_cast<std::size_t>(calls));
        copies.reserve(static_cast<std::size_t>(calls));
        while (static_cast<int>(draws.size()) < calls) {
            for (int i = 0; i < blockCalls && static_cast<int>(draws.size()) < calls; ++i) {
                draws.push_back(timeOne(draw));
            }
            for (int i = 0; i < blockCalls && static_cast<int>(copies.size()) < calls; ++i) {
                copies.push_back(timeOne(copy));
            }
        }
    }
    DestroyWindow(window);

    const double drawMedian = bench::median(draws);
    const double copyMedian = bench::median(copies);
    std::printf("calls\t%d\n", calls);
    std::printf("drawBoard_us\t%.1f\n", drawMedian);
    std::printf("copy720_us\t%.1f\n", copyMedian);
    std::printf("ratio\t%.2f\n", drawMedian / copyMedian);
    return 0;
}
