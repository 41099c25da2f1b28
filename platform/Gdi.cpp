/*
 * Turns bitmap resources into 32 bpp DIB sections and ties GDI handles to the lifetime of C++
 * objects. An image goes from Bitmap::load through MemoryDC::select to copyFrom on the context
 * that shows it. The drawing calls use the `dc` of the base class, whichever derived class
 * obtained it. A bitmap or brush that GDI cannot make leaves a null handle in its wrapper, and the
 * destructors skip null.
 */
#include "Gdi.h"

#include "Text.h"

namespace platform {

Bitmap::~Bitmap() {
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
}

Bitmap Bitmap::load(const char* name) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(module, widen(name).c_str(), RT_BITMAP);
    if (resource == nullptr) {
        return Bitmap{};
    }
    // A BITMAP resource is a packed DIB: the header, the colour table, then the rows.
    const auto* packed =
        static_cast<const BITMAPINFO*>(LockResource(LoadResource(module, resource)));
    if (packed == nullptr) {
        return Bitmap{};
    }
    const BITMAPINFOHEADER& header = packed->bmiHeader;
    std::size_t tableEntries = header.biClrUsed;
    // Zero in biClrUsed means a full table up to 8 bpp: at 8 bpp that is 1 << 8 = 256 entries, so
    // after a 40-byte header the rows start at 40 + 256 * 4 = 1064.
    if (tableEntries == 0 && header.biBitCount <= 8) {
        tableEntries = std::size_t{1} << header.biBitCount;
    }
    // A longer header counts the masks in its own biSize; adding them again would start the rows
    // 12 bytes too late.
    if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER)) {
        tableEntries += 3;  // the three colour masks follow the plain header
    }
    const auto* rows =
        reinterpret_cast<const BYTE*>(packed) + header.biSize + tableEntries * sizeof(RGBQUAD);

    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = header.biWidth;
    format.bmiHeader.biHeight = height;  // bottom-up, as the resources are
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Bitmap converted{CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &bits, nullptr, 0)};
    if (converted.bitmap == nullptr) {
        return Bitmap{};
    }
    // With colours given as RGB values SetDIBits uses no device context: taking none spares a
    // round trip to the wineserver for each image under Wine.
    const int copied = SetDIBits(nullptr, converted.bitmap, 0, static_cast<UINT>(height), rows,
                                 packed, DIB_RGB_COLORS);
    // Fewer rows than asked for count as failure, and `converted` then deletes the section. The
    // move is needed because a Bitmap cannot be copied.
    return copied == height ? std::move(converted) : Bitmap{};
}

// Pass a window's or screen's context: a new memory context holds a monochrome bitmap, and the
// result would be monochrome too.
Bitmap Bitmap::compatibleWith(HDC dc, int width, int height) {
    return Bitmap{CreateCompatibleBitmap(dc, width, height)};
}

SIZE Bitmap::size() const {
    BITMAP info{};
    if (bitmap == nullptr || GetObjectW(bitmap, sizeof info, &info) == 0) {
        return SIZE{0, 0};
    }
    return SIZE{info.bmWidth, info.bmHeight};
}

Brush::~Brush() {
    if (owned && brush != nullptr) {
        DeleteObject(brush);
    }
}

Brush Brush::stock(int which) {
    return Brush{static_cast<HBRUSH>(GetStockObject(which)), false};
}

Brush Brush::pattern(const Bitmap& pattern) {
    return Brush{CreatePatternBrush(pattern.handle()), true};
}

void DeviceContext::fillRect(const RECT& rect, const Brush& brush) const {
    FillRect(dc, &rect, brush.handle());
}

// Paints with the brush selected into `dc`, whereas fillRect takes its own.
void DeviceContext::patBlt(int x, int y, int width, int height, DWORD rop) const {
    PatBlt(dc, x, y, width, height, rop);
}

void DeviceContext::copyFrom(const DeviceContext& source, int x, int y, int width,
                             int height) const {
    BitBlt(dc, x, y, width, height, source.handle(), 0, 0, SRCCOPY);
}

ClientDC::ClientDC(HWND window) : DeviceContext(GetDC(window)), window(window) {}

ClientDC::~ClientDC() {
    ReleaseDC(window, dc);
}

PaintDC::PaintDC(HWND window) : window(window) {
    // Called here and not in the base initialiser, because `paint` is initialised after the base
    // and would lose what BeginPaint wrote.
    dc = BeginPaint(window, &paint);
}

PaintDC::~PaintDC() {
    EndPaint(window, &paint);
}

MemoryDC::MemoryDC(const DeviceContext& compatibleWith)
    : DeviceContext(CreateCompatibleDC(compatibleWith.handle())) {}

MemoryDC::MemoryDC(MemoryDC&& other) noexcept
    : DeviceContext(std::exchange(other.dc, nullptr)),
      originalBitmap(std::exchange(other.originalBitmap, nullptr)),
      originalBrush(std::exchange(other.originalBrush, nullptr)) {}

// The swap hands the old context to `other`, so whatever is selected into it must live until
// `other` is destroyed.
MemoryDC& MemoryDC::operator=(MemoryDC&& other) noexcept {
    std::swap(dc, other.dc);
    std::swap(originalBitmap, other.originalBitmap);
    std::swap(originalBrush, other.originalBrush);
    return *this;
}

MemoryDC::~MemoryDC() {
    if (dc == nullptr) {
        return;
    }
    if (originalBitmap != nullptr) {
        SelectObject(dc, originalBitmap);
    }
    if (originalBrush != nullptr) {
        SelectObject(dc, originalBrush);
    }
    DeleteDC(dc);
}

void MemoryDC::select(const Bitmap& bitmap) {
    HGDIOBJ previous = SelectObject(dc, bitmap.handle());
    // Only the first selection meets the context's own bitmap. After selecting A and then B,
    // `previous` is A, which must not replace the stored original that the destructor puts back.
    if (originalBitmap == nullptr) {
        originalBitmap = previous;
    }
}

void MemoryDC::select(const Brush& brush) {
    HGDIOBJ previous = SelectObject(dc, brush.handle());
    if (originalBrush == nullptr) {
        originalBrush = previous;
    }
}

}  // namespace platform
