// Reading pixels back from GDI: a window, the screen, a device context, as 0x00RRGGBB values. For
// the programs that look at the game from outside (the window's tests, the start-up benchmark,
// release-check); the game itself never reads its pixels back.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::readback {

using Pixels = std::vector<std::uint32_t>;  // 0x00RRGGBB, rows top to bottom

// The `width` x `height` pixels that `draw` copies into a 32-bit top-down bitmap, selected into
// the memory device context it is given; what draw leaves untouched reads as 0.
Pixels drawn(int width, int height, const std::function<void(HDC target)>& draw);

// The `width` x `height` pixels of `source` from (x, y) on.
Pixels copied(HDC source, int x, int y, int width, int height);

// Of a 0x00RRGGBB value, the COLORREF (0x00BBGGRR) that GDI's own calls take and return.
constexpr COLORREF colourOf(std::uint32_t rgb) {
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace platform::readback
