#include "WebView.h"

#include "ReplayView.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

// The page's canvas takes the picture's bytes as they lie in the module's memory: one copy, by
// putImageData, and no copy on the way.
EM_JS(void, vgPutPicture, (const std::uint8_t* bytes, int width, int height),
      { Module["vgPage"].putPicture(HEAPU8, bytes, width, height); });

// Adds the notice to the page's log. 1 when the page shows it there alone, without a dialog.
EM_JS(int, vgLogNotice, (const char* text, const char* caption, int computer), {
    return Module["vgPage"].logNotice(UTF8ToString(caption), UTF8ToString(text), computer) ? 1 : 0;
});

// The page resolves the promise when a button of the dialog is pressed: 1 for Yes, else 0.
EM_ASYNC_JS(int, vgAskNotice, (const char* text, const char* caption, int yesNo), {
    return await Module["vgPage"].showNotice(UTF8ToString(caption), UTF8ToString(text), yesNo);
});

// 1 when the page paces the computer's turns now (not switched off, not skipped by the player).
EM_JS(int, vgPaces, (), { return Module["vgPage"].paces() ? 1 : 0; });

// Resolves when the page's pause before unit `unitId`'s turn is over.
EM_ASYNC_JS(void, vgPause, (int unitId), { await Module["vgPage"].pause(unitId); });

EM_JS(void, vgEndBattle, (), { Module["vgPage"].endBattle(); });

EM_JS(void, vgCannotDraw, (const char* problem),
      { Module["vgPage"].cannotDraw(UTF8ToString(problem)); });

namespace vg::web {

bool WebView::showNotice(const Notice& notice) {
    if (ended) {
        return false;
    }
    if (vgLogNotice(notice.text, notice.caption, duringComputerTurn(state) ? 1 : 0) == 1) {
        return false;
    }
    return ask(notice);
}

bool WebView::ask(const Notice& notice) {
    if (ended) {
        return false;
    }
    return vgAskNotice(notice.text, notice.caption, notice.style == NoticeStyle::YesNo ? 1 : 0) ==
           1;
}

bool WebView::putPicture() {
    const std::vector<TileCopy> copies = boardCopies(state);
    std::string problem;
    if (!tiles.prepare(copies, problem)) {
        ended = true;
        vgCannotDraw(problem.c_str());
        return false;
    }
    composeBoard(copies, tiles.images(), picture);
    vgPutPicture(picture.row(0), picture.width(), picture.height());
    return true;
}

void WebView::redraw() {
    if (!ended) {
        putPicture();
    }
}

void WebView::beforeEnemyTurn(std::int32_t unitId) {
    if (!ended && vgPaces() == 1 && putPicture()) {
        vgPause(unitId);
    }
}

void WebView::close() {
    if (ended) {
        return;
    }
    const bool decided = state.enemiesAlive == 0 || state.playersAlive == 0;
    if (decided && !putPicture()) {
        return;
    }
    ended = true;
    vgEndBattle();
}

}  // namespace vg::web
