#pragma once
// Pixel-exact checks on real DCs and DIB sections.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace test_support {

// A top-down DIB section (so that its bits read like the picture), with
// paletteSize colour-table entries when palette is given.
HBITMAP CreateTopDownDib(int width, int height, int bitsPerPixel, const RGBQUAD* palette, int paletteSize,
                         void** ppBits);

// A memory DC with a DIB section of the given depth selected, deselected and
// deleted in reverse order at the end. Rows are top-down so that Bits() reads
// like the picture.
class DibCanvas {
public:
    DibCanvas(int width, int height, int bitsPerPixel, const RGBQUAD* palette = nullptr, int paletteSize = 0);
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    HDC Dc() const { return m_hDC; }
    HBITMAP Bitmap() const { return m_hBitmap; }
    unsigned char* Bits() const { return static_cast<unsigned char*>(m_pBits); }
    int Stride() const { return ((m_width * m_bitsPerPixel + 31) / 32) * 4; }
    void Fill(COLORREF colour);

private:
    int m_width;
    int m_bitsPerPixel;
    HBITMAP m_hBitmap = nullptr;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    void* m_pBits = nullptr;
};

// "x, y is colour", reported at the caller's line.
::testing::AssertionResult PixelIs(HDC hDC, int x, int y, COLORREF expected);

// Every pixel of (0, 0)-(width, height) through GetPixel, row by row.
std::vector<COLORREF> ReadPixels(HDC hDC, int width, int height);

// Every pixel of (0, 0)-(width, height) against expected(x, y); a failure
// names how many differ and the first few of them.
::testing::AssertionResult PixelsMatch(HDC hDC, int width, int height,
                                       const std::function<COLORREF(int x, int y)>& expected);

}  // namespace test_support

#define EXPECT_PIXEL(hdc, x, y, colour) EXPECT_TRUE(::test_support::PixelIs((hdc), (x), (y), (colour)))
