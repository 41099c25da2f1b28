// The battle's view on a web page: the picture goes onto the page's canvas in one copy, a notice
// is a modal dialog that the battle waits for (or a line of the page's log), and the end of the
// battle is the page's to show. The page's side of each call is in web/site/js (the object that
// js/main.js hands the module as `vgPage`).
#pragma once

#include "BattleView.h"
#include "RgbaImage.h"
#include "TileCache.h"

namespace vg::web {

class WebView final : public BattleView {
public:
    // Both must outlive the view.
    WebView(const BattleState& state, TileCache& tiles) : state(state), tiles(tiles) {}

    // Puts the notice in the page's log, then suspends the calling command (Asyncify) until the
    // player presses one of the dialog's buttons; true for Yes. A notice of the computer's turns
    // goes to the log alone where the player has asked for that.
    bool showNotice(const Notice& notice) override;

    // The dialog alone, for the page's own questions (File > Exit), which are no part of the
    // battle's log.
    bool ask(const Notice& notice);

    // Composes the whole board and puts it on the canvas. Where an image it needs does not decode
    // (a build whose tiles are broken), the page says so in place of the board.
    void redraw() override;

    // The page's pacing of the computer's turns: where the page asks for it, the battle as it
    // stands goes onto the canvas and the command waits the page's pause (or until the player
    // skips the rest).
    void beforeEnemyTurn(std::int32_t unitId) override;

    // Once the battle is decided the page shows it as it ended: the rules draw nothing after
    // their end notice, so the picture of the final state is composed here. Then the page ends
    // the battle; nothing is shown or drawn after.
    void close() override;

    bool closed() const { return ended; }

private:
    // False where an image does not decode: the page then says so and the battle is over.
    bool putPicture();

    const BattleState& state;
    TileCache& tiles;
    RgbaImage picture;  // made once by the first redraw, kept so that no redraw allocates
    bool ended = false;
};

}  // namespace vg::web
