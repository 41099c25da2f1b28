// The picture of the battle: terrain, range marks, units and the current-unit marker, drawn whole
// into the back buffer by drawBoard and copied to the window by OnPaint.
#include "BattleFrame.h"

#include "BoardCopies.h"

std::int32_t BattleFrame::screenWidth = 0;
std::int32_t BattleFrame::screenHeight = 0;

void BattleFrame::loadArt() {
    for (std::size_t i = 0; i < vg::tileCount; ++i) {
        tiles[i] = platform::Bitmap::load(vg::tileNames[i]);
    }
    screenWidth = GetSystemMetrics(SM_CXSCREEN);
    screenHeight = GetSystemMetrics(SM_CYSCREEN);

    platform::ClientDC client{handle()};
    // Each tile stays selected in a device context of its own, so that drawing one is its copy
    // alone: under Wine a bitmap's selection re-initialises the context (its pen, brush, font,
    // palette and clipping) and cost more than the copy it prepared.
    for (std::size_t i = 0; i < vg::tileCount; ++i) {
        tileSurfaces[i] = platform::MemoryDC{client};
        tileSurfaces[i].select(tiles[i]);
    }
    backBuffer = platform::MemoryDC{client};
    backBitmap = platform::Bitmap::compatibleWith(client.handle(), screenWidth, screenHeight);
    backBuffer.select(backBitmap);
    whiteBrush = platform::Brush::stock(WHITE_BRUSH);
    backBuffer.select(whiteBrush);
    backBuffer.patBlt(0, 0, screenWidth, screenHeight, PATCOPY);
}

void BattleFrame::drawBoard() {
    if (handle() == nullptr) {
        return;  // closed under a running command: nothing to show the picture in
    }
    // Repeats from the back buffer's origin every 60 pixels, so it lines up with the squares:
    // every square that gets no image below looks exactly like GRASS.
    const platform::Brush grassBrush = platform::Brush::pattern(tile(vg::TileId::Grass));
    backBuffer.fillRect(clientRect(), grassBrush);
    for (const vg::TileCopy& copy : vg::boardCopies(state)) {
        drawTile(copy.image, copy.left, copy.top);  // the terrain pass, then the unit pass
    }
    invalidate(true);  // the erase handler erases nothing: the next paint just copies
}  // grassBrush is released here

void BattleFrame::drawTile(vg::TileId image, std::int32_t left, std::int32_t top) {
    // GDI limits the copy to the bitmap selected into the source, so only the image's own
    // 60 x 60 pixels land (what the picture tests check).
    backBuffer.copyFrom(tileSurfaces[vg::indexOf(image)], left, top, vg::copyRequest,
                        vg::copyRequest);
}

void BattleFrame::OnPaint() {
    const platform::PaintDC dc{handle()};
    dc.copyFrom(backBuffer, 0, 0, screenWidth, screenHeight);
}
