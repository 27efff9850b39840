// MakeGrayCopy: a gray DIB-section copy of a bitmap. Up to 8 bits
// per pixel only the colour table changes; from 16 bits on every pixel does.
// With DRAW_TRANSPARENT the transparent colour is left as it is, so that it
// still marks the transparent pixels after the conversion.

#include "framework/scoped_dc.h"
#include "image/effects.h"
#include "image/gray_conversion.h"
#include "image/image_holder.h"

#include <new>
#include <vector>

namespace {

// 30 % red, 59 % green, 11 % blue, truncated: 0-255 for 8-bit channels,
// 0-31 for 5-bit ones.
unsigned GrayOf(unsigned red, unsigned green, unsigned blue)
{
    return (30 * red + 59 * green + 11 * blue) / 100;
}

// The colour that GetPixel reports for a 5-bit field, which is how the
// transparent colour was read: the top bits repeat into the low ones
// (0x1F -> 0xFF, 0x01 -> 0x08).
unsigned Widen5(unsigned field)
{
    return (field << 3) | (field >> 2);
}

// Visits every pixel, row by row. A row ends on the next multiple of four
// bytes from the start of the buffer, so the filler is never visited.
template <class Visit>
void ForEachPixel(BYTE* pBits, int width, int height, int bytesPerPixel, Visit visit)
{
    size_t pos = 0;
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col, pos += bytesPerPixel)
            visit(pBits + pos);
        pos = (pos + 3) & ~size_t{3};
    }
}

// Grays the three bytes blue, green, red unless their colour is exempt;
// tells whether it did.
bool GrayBlueGreenRed(const GrayConversion& conversion, BYTE* p)
{
    if (conversion.IsExempt(p[2], p[1], p[0]))
        return false;
    const auto g = static_cast<BYTE>(GrayOf(p[2], p[1], p[0]));
    p[0] = g;
    p[1] = g;
    p[2] = g;
    return true;
}

}  // namespace

bool GrayConversion::IsExempt(BYTE red, BYTE green, BYTE blue) const
{
    return bKeepTransparent && RGB(red, green, blue) == clrTransparent;
}

// An entry's bytes are blue, green, red, reserved: laid out as a pixel's.
void GrayConversion::ConvertTable(RGBQUAD* pTable, int nEntries) const
{
    for (int i = 0; i < nEntries; ++i)
        GrayBlueGreenRed(*this, &pTable[i].rgbBlue);
}

void GrayConversion::ConvertRows(BYTE* pBits, int width, int height, int bitsPerPixel) const
{
    switch (bitsPerPixel) {
    case 32:
        Convert32(pBits, width, height);
        break;
    case 24:
        Convert24(pBits, width, height);
        break;
    case 16:
        Convert16(pBits, width, height);
        break;
    default:
        break;
    }
}

// Blue, green, red, then a fourth byte that a converted pixel clears.
void GrayConversion::Convert32(BYTE* pBits, int width, int height) const
{
    ForEachPixel(pBits, width, height, 4, [this](BYTE* p) {
        if (GrayBlueGreenRed(*this, p))
            p[3] = 0;
    });
}

void GrayConversion::Convert24(BYTE* pBits, int width, int height) const
{
    ForEachPixel(pBits, width, height, 3, [this](BYTE* p) { GrayBlueGreenRed(*this, p); });
}

// 5-5-5 words, bit 15 unused; an odd width leaves a filler word a row.
void GrayConversion::Convert16(BYTE* pBits, int width, int height) const
{
    ForEachPixel(pBits, width, height, 2, [this](BYTE* p) {
        const unsigned word = p[0] | (p[1] << 8);
        const unsigned red = (word >> 10) & 0x1F;
        const unsigned green = (word >> 5) & 0x1F;
        const unsigned blue = word & 0x1F;
        if (IsExempt(static_cast<BYTE>(Widen5(red)), static_cast<BYTE>(Widen5(green)), static_cast<BYTE>(Widen5(blue))))
            return;
        const unsigned gray = GrayOf(red, green, blue) * 0x421;
        p[0] = static_cast<BYTE>(gray & 0xFF);
        p[1] = static_cast<BYTE>(gray >> 8);
    });
}

namespace {

void GrayColourTable(const GrayConversion& conversion, CDC* pDC, CBitmap& bmCopy, int nBitsPerPixel)
{
    CDeletingMemoryDC dcTable;
    if (!dcTable.Create(pDC))
        return;
    dcTable.SelectObject(&bmCopy);

    RGBQUAD table[256] = {};
    const int nEntries = 1 << nBitsPerPixel;
    if (::GetDIBColorTable(dcTable, 0, static_cast<UINT>(nEntries), table) == 0)
        return;
    conversion.ConvertTable(table, nEntries);
    ::SetDIBColorTable(dcTable, 0, static_cast<UINT>(nEntries), table);
}  // restored, which deselects the copy, and deleted

void GrayPixels(const GrayConversion& conversion, CDC* pDC, CBitmap& bmCopy, const BITMAP& bm)
{
    BITMAPINFO info{};
    BITMAPINFOHEADER& header = info.bmiHeader;
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = bm.bmWidth;
    header.biHeight = bm.bmHeight;
    header.biPlanes = 1;
    header.biBitCount = bm.bmBitsPixel;
    header.biCompression = BI_RGB;
    // Counted wide: a size that does not fit the description's 32 bits is
    // memory that cannot be had, not a smaller buffer for the same rows.
    const size_t nRowBytes = ((static_cast<size_t>(bm.bmWidth) * bm.bmBitsPixel + 31) / 32) * 4;
    const size_t nImageBytes = nRowBytes * static_cast<size_t>(bm.bmHeight);
    if (nImageBytes > MAXDWORD)
        throw std::bad_alloc();
    header.biSizeImage = static_cast<DWORD>(nImageBytes);

    std::vector<BYTE> buffer(header.biSizeImage);
    const UINT nRows = static_cast<UINT>(bm.bmHeight);
    if (::GetDIBits(pDC->GetSafeHdc(), bmCopy, 0, nRows, buffer.data(), &info, DIB_RGB_COLORS) == 0)
        return;

    conversion.ConvertRows(buffer.data(), bm.bmWidth, bm.bmHeight, bm.bmBitsPixel);
    ::SetDIBits(pDC->GetSafeHdc(), bmCopy, 0, nRows, buffer.data(), &info, DIB_RGB_COLORS);
}

}  // namespace

HBITMAP image_effects::MakeGrayCopy(CDC* pDC, HBITMAP hSrc, UINT nFlags, COLORREF clrTransparent)
{
    BITMAP bm{};
    if (::GetObjectW(hSrc, sizeof(bm), &bm) == 0)
        return nullptr;
    // Always a new DIB section, also of a DIB section: the source stays as it is.
    CBitmap bmCopy;
    if (!bmCopy.Attach(::CopyImage(hSrc, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)))
        return nullptr;

    const GrayConversion conversion{(nFlags & DRAW_TRANSPARENT) != 0, clrTransparent};
    if (bm.bmBitsPixel < 16)
        GrayColourTable(conversion, pDC, bmCopy, bm.bmBitsPixel);
    else
        GrayPixels(conversion, pDC, bmCopy, bm);
    return static_cast<HBITMAP>(bmCopy.Detach());
}

HBITMAP CNivImage::MakeGrayCopy(CDC* pDC, HBITMAP hSrc)
{
    return image_effects::MakeGrayCopy(pDC, hSrc, m_nDrawFlags, m_clrTransparent);
}
