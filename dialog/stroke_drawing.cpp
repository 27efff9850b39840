#include "dialog/stroke_drawing.h"

#include "framework/scoped_dc.h"
#include "pictures/coverage_raster.h"
#include "pictures/stroke_transform.h"

bool DrawStrokes(CDC& dc, const RECT& rc, const pictures::CharStrokes& strokes,
                 const pictures::StrokeProgress& progress, UINT nDpi, const StrokeLook& look)
{
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0 || w > pictures::kMaxRasterSide || h > pictures::kMaxRasterSide)
        return false;
    // The painter mixes into pixels it can read: a top-down 32-bpp DIB
    // section holding a copy of the rectangle, copied back when done.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    // Declared so that the DC goes first (restored, which deselects the
    // bitmap), then the bitmap.
    CBitmap work;
    CDeletingMemoryDC workDC;
    if (!workDC.Create(&dc) || !work.CreateDIBSection(&dc, &info, DIB_RGB_COLORS, &pBits) || pBits == nullptr)
        return false;
    workDC.SelectObject(&work);
    if (!workDC.BitBlt(0, 0, w, h, &dc, rc.left, rc.top, SRCCOPY))
        return false;
    ::GdiFlush();  // the painter writes the bits that GDI may still be writing
    pictures::BgraBuffer buffer;
    buffer.pPixels = static_cast<std::uint8_t*>(pBits);
    buffer.nWidth = w;
    buffer.nHeight = h;
    buffer.nStride = static_cast<size_t>(w) * 4;
    const pictures::FrameToPixels transform = pictures::PaneTransform(w, h, static_cast<int>(nDpi));
    // The grid goes beneath: the strokes mix over it as over the hatch.
    if (look.grid != pictures::GridLines::None &&
        !pictures::PaintWritingGrid(look.grid, transform, pictures::kGridColour, buffer))
        return false;
    pictures::StrokeColours colours;
    colours.bRadicalInColour = look.bRadicalInColour;
    if (!pictures::PaintStrokes(strokes, transform, progress, colours, buffer))
        return false;
    return dc.BitBlt(rc.left, rc.top, w, h, &workDC, 0, 0, SRCCOPY) != FALSE;
}
