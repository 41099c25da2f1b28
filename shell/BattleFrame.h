// The main window: its menu and mouse input, the BattleView through which the rules show notices,
// redraw and close, and the renderer that draws the board from the tile art into an off-screen
// buffer (Renderer.cpp).
#pragma once

#include "BattleState.h"
#include "BattleView.h"
#include "FrameWindow.h"
#include "Gdi.h"
#include "TileId.h"

#include <array>
#include <cstdint>

class BattleFrame : public platform::FrameWindow, public vg::BattleView {
public:
    // Creates the hidden window, loads the art, sets up the battle in `state` (which holds only
    // its defaults) and draws the first picture. `state` must outlive the frame.
    explicit BattleFrame(vg::BattleState& state);
    ~BattleFrame() override;

    // BattleView. Once the window is gone (a close request that arrived while a command was still
    // running) they do nothing, so that the command can finish without showing or drawing more.
    bool showNotice(const vg::Notice& notice) override;
    void redraw() override;
    void close() override;

    // The back buffer as drawBoard last left it, for reading the picture.
    const platform::DeviceContext& picture() const { return backBuffer; }

    // The size of the back buffer: the screen's size when the art was loaded.
    static std::int32_t screenWidth;
    static std::int32_t screenHeight;

protected:
    const platform::MessageMap& messageMap() const override;

private:
    void OnPaint();
    void OnExit();
    void OnLButtonDown(UINT flags, POINT point);
    void OnRButtonDown(UINT flags, POINT point);
    BOOL OnEraseBkgnd(platform::DeviceContext* dc);
    void OnSize(UINT type, int cx, int cy);

    void loadArt();
    void drawBoard();
    void drawTile(vg::TileId image, std::int32_t left, std::int32_t top);
    const platform::Bitmap& tile(vg::TileId image) const { return tiles[vg::indexOf(image)]; }

    vg::BattleState& state;

    // The GDI objects come first: members are released in reverse order, so the device contexts
    // below go (and give back what was selected into them) before these are deleted.
    std::array<platform::Bitmap, vg::tileCount> tiles;  // indexed by vg::TileId
    platform::Bitmap backBitmap;  // screenWidth x screenHeight, selected into backBuffer for good
    platform::Brush whiteBrush;   // the stock white brush that clears the back buffer once

    std::array<platform::MemoryDC, vg::tileCount> tileSurfaces;  // tiles[i] selected in for good
    platform::MemoryDC backBuffer;  // holds the picture; OnPaint copies it to the window
};
