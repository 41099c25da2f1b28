// Owning wrappers for the GDI objects the game draws with. Each releases what it owns when it goes
// out of scope, and a memory device context puts back the objects it had when it was made before
// it is deleted, so that no bitmap or brush is still selected when it is released.
#pragma once

#include <windows.h>

#include <utility>

namespace platform {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(Bitmap&& other) noexcept : bitmap(std::exchange(other.bitmap, nullptr)) {}
    Bitmap& operator=(Bitmap&& other) noexcept {
        std::swap(bitmap, other.bitmap);
        return *this;
    }
    ~Bitmap();

    // The BITMAP resource `name` of the executable (the lookup ignores case), as a 32 bpp DIB
    // section holding the resource's colours exactly; empty when there is no such resource.
    //
    // Not the device-dependent bitmap that LoadBitmap makes: under Wine each selection of one
    // into a device context asks the display's format of the wineserver, which costs about a
    // hundred times as much as copying a tile. And 32 bpp rather than the resource's own 8 bpp
    // with a palette: that is the format of the back buffer on today's displays, so a copy moves
    // pixels without converting them.
    static Bitmap load(const char* name);

    // A bitmap of `width` x `height` pixels in the format of the device context `dc`.
    static Bitmap compatibleWith(HDC dc, int width, int height);

    HBITMAP handle() const { return bitmap; }
    SIZE size() const;  // 0 x 0 when empty

private:
    explicit Bitmap(HBITMAP bitmap) : bitmap(bitmap) {}

    HBITMAP bitmap = nullptr;
};

class Brush {
public:
    Brush() = default;
    Brush(Brush&& other) noexcept
        : brush(std::exchange(other.brush, nullptr)), owned(other.owned) {}
    Brush& operator=(Brush&& other) noexcept {
        std::swap(brush, other.brush);
        std::swap(owned, other.owned);
        return *this;
    }
    ~Brush();

    // One of the system's stock brushes (WHITE_BRUSH, ...), which is never deleted.
    static Brush stock(int which);

    // A brush that repeats `pattern` from the brush origin, (0, 0) of the device context unless
    // moved.
    static Brush pattern(const Bitmap& pattern);

    HBRUSH handle() const { return brush; }

private:
    Brush(HBRUSH brush, bool owned) : brush(brush), owned(owned) {}

    HBRUSH brush = nullptr;
    bool owned = false;
};

// A device context that someone else owns: the drawing calls the game makes, nothing more.
class DeviceContext {
public:
    explicit DeviceContext(HDC dc = nullptr) : dc(dc) {}

    HDC handle() const { return dc; }

    void fillRect(const RECT& rect, const Brush& brush) const;
    void patBlt(int x, int y, int width, int height, DWORD rop) const;

    // BitBlt with SRCCOPY of `width` x `height` pixels from (0, 0) of `source` to (x, y) here.
    // GDI limits the transfer to the bitmap selected into `source`: a request larger than that
    // bitmap changes no pixel beyond its size (checked by GdiTest on the running system).
    void copyFrom(const DeviceContext& source, int x, int y, int width, int height) const;

protected:
    HDC dc;
};

// The device context of a window's client area for the time of one drawing step.
class ClientDC : public DeviceContext {
public:
    explicit ClientDC(HWND window);
    ClientDC(const ClientDC&) = delete;
    ClientDC& operator=(const ClientDC&) = delete;
    ~ClientDC();

private:
    HWND window;
};

// Painting in answer to WM_PAINT: BeginPaint on construction, EndPaint on destruction. GDI clips
// everything drawn to the part of the window that needs painting.
class PaintDC : public DeviceContext {
public:
    explicit PaintDC(HWND window);
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    ~PaintDC();

private:
    HWND window;
    PAINTSTRUCT paint{};
};

// An off-screen device context. Selecting a bitmap or a brush replaces the previous one; on
// destruction the context's own original objects go back in before it is deleted.
class MemoryDC : public DeviceContext {
public:
    MemoryDC() = default;
    explicit MemoryDC(const DeviceContext& compatibleWith);
    MemoryDC(MemoryDC&& other) noexcept;
    MemoryDC& operator=(MemoryDC&& other) noexcept;
    ~MemoryDC();

    // The bitmap and brush must outlive their selection, i.e. this MemoryDC, or be replaced.
    void select(const Bitmap& bitmap);
    void select(const Brush& brush);

private:
    HGDIOBJ originalBitmap = nullptr;
    HGDIOBJ originalBrush = nullptr;
};

}  // namespace platform
