#include "WebView.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

// The page's canvas takes the picture's bytes as they lie in the module's memory: one copy, by
// putImageData, and no copy on the way.
EM_JS(void, vgPutPicture, (const std::uint8_t* bytes, int width, int height),
      { Module["vgPage"].putPicture(HEAPU8, bytes, width, height); });

// The page resolves the promise when a button of the dialog is pressed: 1 for Yes, else 0.
EM_ASYNC_JS(int, vgAskNotice, (const char* text, const char* caption, int yesNo), {
    return await Module["vgPage"].showNotice(UTF8ToString(caption), UTF8ToString(text), yesNo);
});

EM_JS(void, vgEndBattle, (), { Module["vgPage"].endBattle(); });

EM_JS(void, vgCannotDraw, (const char* problem),
      { Module["vgPage"].cannotDraw(UTF8ToString(problem)); });

namespace vg::web {

bool WebView::showNotice(const Notice& notice) {
    if (ended) {
        return false;
    }
    return vgAskNotice(notice.text, notice.caption, notice.style == NoticeStyle::YesNo ? 1 : 0) ==
           1;
}

void WebView::redraw() {
    if (ended) {
        return;
    }
    const std::vector<TileCopy> copies = boardCopies(state);
    std::string problem;
    if (!tiles.prepare(copies, problem)) {
        ended = true;
        vgCannotDraw(problem.c_str());
        return;
    }
    composeBoard(copies, tiles.images(), picture);
    vgPutPicture(picture.row(0), picture.width(), picture.height());
}

void WebView::close() {
    if (ended) {
        return;
    }
    ended = true;
    vgEndBattle();
}

}  // namespace vg::web
