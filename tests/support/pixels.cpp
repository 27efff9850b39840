/*
 * Draws into DIB sections through GDI and compares what GetPixel returns with expected colours.
 * The canvas creates its bitmap first and then selects it into a memory DC, so drawing through the
 * DC changes the memory behind the bits pointer. The comparisons take a DC from the caller and
 * return an AssertionResult, so the caller decides whether a mismatch ends the test.
 */
#include "tests/support/pixels.h"

#include <cstdio>
#include <string>
#include <vector>

namespace test_support {

HBITMAP CreateTopDownDib(int width, int height, int bitsPerPixel, const RGBQUAD* palette, int paletteSize,
                         void** ppBits)
{
    // BITMAPINFO declares a single colour entry, so the buffer is sized by hand for the header and
    // 256 entries. The vector fills it with zeros, which leaves fields not set below at 0.
    std::vector<unsigned char> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* pInfo = reinterpret_cast<BITMAPINFO*>(info.data());
    pInfo->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pInfo->bmiHeader.biWidth = width;
    pInfo->bmiHeader.biHeight = -height;
    pInfo->bmiHeader.biPlanes = 1;
    pInfo->bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    pInfo->bmiHeader.biCompression = BI_RGB;
    for (int i = 0; palette != nullptr && i < paletteSize && i < 256; ++i)
        pInfo->bmiColors[i] = palette[i];
    // 0 stands for the full table of the bit depth, 256 entries at 8 bits.
    pInfo->bmiHeader.biClrUsed = static_cast<DWORD>(palette != nullptr ? paletteSize : 0);
    return CreateDIBSection(nullptr, pInfo, DIB_RGB_COLORS, ppBits, nullptr, 0);
}

DibCanvas::DibCanvas(int width, int height, int bitsPerPixel, const RGBQUAD* palette, int paletteSize)
    : m_width(width), m_bitsPerPixel(bitsPerPixel)
{
    m_hBitmap = CreateTopDownDib(width, height, bitsPerPixel, palette, paletteSize, &m_pBits);
    m_hDC = CreateCompatibleDC(nullptr);
    m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
}

DibCanvas::~DibCanvas()
{
    // A bitmap cannot be deleted while a DC has it selected, so the DC's first bitmap goes back
    // before the deletions.
    SelectObject(m_hDC, m_hOldBitmap);
    DeleteDC(m_hDC);
    DeleteObject(m_hBitmap);
}

void DibCanvas::Fill(COLORREF colour)
{
    BITMAP bm{};
    GetObjectW(m_hBitmap, sizeof(bm), &bm);
    HBRUSH hBrush = CreateSolidBrush(colour);
    const RECT rect = {0, 0, bm.bmWidth, bm.bmHeight};
    FillRect(m_hDC, &rect, hBrush);
    DeleteObject(hBrush);
}

::testing::AssertionResult PixelIs(HDC hDC, int x, int y, COLORREF expected)
{
    // Outside the clipping region this is CLR_INVALID, printed as 0xFFFFFFFF. COLORREF keeps red
    // in the low byte, so pure red prints as 0x0000FF.
    const COLORREF actual = GetPixel(hDC, x, y);
    if (actual == expected)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof(text), "pixel (%d, %d) is 0x%06lX, expected 0x%06lX", x, y,
                  static_cast<unsigned long>(actual), static_cast<unsigned long>(expected));
    return ::testing::AssertionFailure() << text;
}

std::vector<COLORREF> ReadPixels(HDC hDC, int width, int height)
{
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(hDC, x, y));
    return pixels;
}

::testing::AssertionResult PixelsMatch(HDC hDC, int width, int height,
                                       const std::function<COLORREF(int x, int y)>& expected)
{
    int nWrong = 0;
    std::string first;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF actual = GetPixel(hDC, x, y);
            const COLORREF wanted = expected(x, y);
            if (actual == wanted)
                continue;
            // Every wrong pixel is counted, but only six are described, to keep the message of a
            // wholly wrong picture short.
            if (++nWrong <= 6) {
                char text[80];
                std::snprintf(text, sizeof(text), "\n  (%d, %d) is 0x%06lX, expected 0x%06lX", x, y,
                              static_cast<unsigned long>(actual), static_cast<unsigned long>(wanted));
                first += text;
            }
        }
    }
    if (nWrong == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << nWrong << " of " << width * height << " pixels differ:" << first;
}

}  // namespace test_support
