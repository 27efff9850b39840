/*
 * Builds the bitmaps and icons the image tests draw and measure, and reads pixels, layout and
 * colour tables back from them. Pictures are given as functions from a position to a colour, which
 * are painted pixel by pixel through a DC. The icon builders pack such functions into mask bits
 * and return icons the caller must destroy.
 */
#include "tests/image/picture_builders.h"

#include "tests/support/pixels.h"

namespace image_tests {

// Red depends on x and green on y, so no two pixels of a small canvas match. Both stay within a
// byte up to coordinate 33, where 20 + 7 * 33 = 251.
COLORREF Backdrop(int x, int y)
{
    return RGB(20 + 7 * x, 20 + 7 * y, 60 + ((x + 2 * y) % 16) * 3);
}

void Paint(HDC hDC, int width, int height, const ColourAt& colour)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixelV(hDC, x, y, colour(x, y));
}

TestDib::TestDib(int width, int height, int bitsPerPixel, const std::vector<RGBQUAD>& palette)
    : m_width(width), m_height(height), m_bitsPerPixel(bitsPerPixel)
{
    m_hBitmap = test_support::CreateTopDownDib(width, height, bitsPerPixel, palette.data(),
                                               static_cast<int>(palette.size()), &m_pBits);
}

TestDib::~TestDib()
{
    if (m_hBitmap != nullptr)
        DeleteObject(m_hBitmap);
}

// Passes ownership to the caller; the destructor then has nothing to delete.
HBITMAP TestDib::Detach()
{
    HBITMAP hBitmap = m_hBitmap;
    m_hBitmap = nullptr;
    return hBitmap;
}

BYTE* TestDib::Row(int y) const
{
    // GDI may still hold drawing calls in its batch, so they are flushed before the memory is read
    // directly.
    GdiFlush();
    return static_cast<BYTE*>(m_pBits) + static_cast<size_t>(y) * Stride();
}

void TestDib::Paint(const ColourAt& colour)
{
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, m_hBitmap);
    image_tests::Paint(hDC, m_width, m_height, colour);
    // The bitmap is selected out again because it can be in only one DC at a time and cannot be
    // deleted while selected.
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
}

COLORREF TestDib::PixelAt(int x, int y) const
{
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, m_hBitmap);
    const COLORREF colour = GetPixel(hDC, x, y);
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    return colour;
}

namespace {

// Rows of 1-bpp bits, each a multiple of 16 bits as CreateBitmap wants them.
std::vector<BYTE> MonochromeBits(int width, int height, const std::function<bool(int, int)>& bit)
{
    // Width 20 gives 35 / 16 = 2 words, so 4 bytes a row. The leftmost pixel is the highest bit: x
    // = 10 sets 0x20 in byte 1.
    const int stride = ((width + 15) / 16) * 2;
    std::vector<BYTE> bits(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (bit(x, y))
                bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
    return bits;
}

}  // namespace

HICON MakeColourIcon(int width, int height, const ColourAt& colour, const std::function<bool(int, int)>& maskedOut)
{
    TestDib colourBitmap(width, height, 32);
    colourBitmap.Paint(colour);
    const std::vector<BYTE> maskBits = MonochromeBits(width, height, maskedOut);
    HBITMAP hMask = CreateBitmap(width, height, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, hMask, colourBitmap.Handle()};
    HICON hIcon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so the originals can go.
    DeleteObject(hMask);
    return hIcon;
}

HICON MakeMonochromeIcon(int width, int height, const std::function<bool(int, int)>& andBit,
                         const std::function<bool(int, int)>& xorBit)
{
    // For height 32, rows 0 to 31 hold the AND image and rows 32 to 63 the XOR image.
    const std::vector<BYTE> maskBits = MonochromeBits(
        width, 2 * height, [&](int x, int y) { return y < height ? andBit(x, y) : xorBit(x, y - height); });
    HBITMAP hMask = CreateBitmap(width, 2 * height, 1, 1, maskBits.data());
    ICONINFO info{TRUE, 0, 0, hMask, nullptr};
    HICON hIcon = CreateIconIndirect(&info);
    DeleteObject(hMask);
    return hIcon;
}

DibView ViewDib(HBITMAP hBitmap)
{
    DIBSECTION ds{};
    DibView view;
    // For a bitmap that is not a DIB section GetObject fills in less, and the default view is
    // returned.
    if (GetObjectW(hBitmap, sizeof(ds), &ds) != sizeof(ds))
        return view;
    GdiFlush();
    view.pBits = static_cast<const BYTE*>(ds.dsBm.bmBits);
    view.width = ds.dsBm.bmWidth;
    view.height = ds.dsBm.bmHeight;
    view.bitsPerPixel = ds.dsBm.bmBitsPixel;
    view.stride = ds.dsBm.bmWidthBytes;
    view.bTopDown = ds.dsBmih.biHeight < 0;
    return view;
}

std::vector<RGBQUAD> ColourTable(HBITMAP hBitmap)
{
    std::vector<RGBQUAD> table(256);
    HDC hDC = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDC, hBitmap);
    // Shrinks the table to the entries actually read, none if the bitmap has no colour table.
    table.resize(GetDIBColorTable(hDC, 0, 256, table.data()));
    SelectObject(hDC, hOld);
    DeleteDC(hDC);
    return table;
}

}  // namespace image_tests
