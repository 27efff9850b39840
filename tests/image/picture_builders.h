#pragma once
// Small pictures for the drawing tests: DIB sections that are selected
// nowhere (the holder's picture must not be), icons, and a backdrop whose
// every pixel differs from its neighbours and from the colours the drawing
// produces, so that a misplaced pixel shows.

#include <windows.h>

#include <functional>
#include <vector>

namespace image_tests {

using ColourAt = std::function<COLORREF(int x, int y)>;

// Distinct for every (x, y) below 32, never gray, white or black.
COLORREF Backdrop(int x, int y);
// Sets every pixel of (0, 0)-(width, height) of hDC.
void Paint(HDC hDC, int width, int height, const ColourAt& colour);

// A top-down DIB section, deleted with the object unless detached.
class TestDib {
public:
    TestDib(int width, int height, int bitsPerPixel, const std::vector<RGBQUAD>& palette = {});
    ~TestDib();
    TestDib(const TestDib&) = delete;
    TestDib& operator=(const TestDib&) = delete;

    HBITMAP Handle() const { return m_hBitmap; }
    HBITMAP Detach();
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return ((m_width * m_bitsPerPixel + 31) / 32) * 4; }
    BYTE* Row(int y) const;

    // Pixels set or read through a temporary DC, then deselected again.
    void Paint(const ColourAt& colour);
    COLORREF PixelAt(int x, int y) const;

private:
    int m_width;
    int m_height;
    int m_bitsPerPixel;
    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;
};

// A colour icon: colour bitmap 32 bpp with alpha 0 (so that its mask
// counts), mask 1 where maskedOut(x, y).
HICON MakeColourIcon(int width, int height, const ColourAt& colour, const std::function<bool(int, int)>& maskedOut);
// A monochrome icon: a mask of twice the height, AND image above XOR image.
HICON MakeMonochromeIcon(int width, int height, const std::function<bool(int, int)>& andBit,
                         const std::function<bool(int, int)>& xorBit);

// A DIB section's bits as stored, with the direction of its rows.
struct DibView {
    const BYTE* pBits = nullptr;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int stride = 0;
    bool bTopDown = false;
    const BYTE* Row(int y) const { return pBits + static_cast<size_t>(bTopDown ? y : height - 1 - y) * stride; }
};
// Null bits when hBitmap is no DIB section.
DibView ViewDib(HBITMAP hBitmap);
// The colour table of a DIB section of up to 8 bits per pixel.
std::vector<RGBQUAD> ColourTable(HBITMAP hBitmap);

}  // namespace image_tests
