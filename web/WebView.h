// The battle's view on a web page: the picture goes onto the page's canvas in one copy, a notice
// is a modal dialog that the battle waits for, and the end of the battle is the page's to show.
// The page's side of each call is in page.js (the object handed to the module as `vgPage`).
#pragma once

#include "BattleView.h"
#include "RgbaImage.h"
#include "TileCache.h"

namespace vg::web {

class WebView final : public BattleView {
public:
    // Both must outlive the view.
    WebView(const BattleState& state, TileCache& tiles) : state(state), tiles(tiles) {}

    // Suspends the calling command (Asyncify) until the player presses one of the dialog's
    // buttons; true for Yes.
    bool showNotice(const Notice& notice) override;

    // Composes the whole board and puts it on the canvas. Where an image it needs does not decode
    // (a build whose tiles are broken), the page says so in place of the board.
    void redraw() override;

    // The page dims the last picture and offers a new battle; nothing is shown or drawn after.
    void close() override;

    bool closed() const { return ended; }

private:
    const BattleState& state;
    TileCache& tiles;
    RgbaImage picture;  // made once by the first redraw, kept so that no redraw allocates
    bool ended = false;
};

}  // namespace vg::web
