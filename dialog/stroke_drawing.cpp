#include "dialog/stroke_drawing.h"

#include <algorithm>
#include <cmath>

#include "framework/scoped_dc.h"
#include "pictures/coverage_raster.h"
#include "pictures/stroke_transform.h"

bool DrawStrokes(CDC& dc, const RECT& rc, const pictures::CharStrokes& strokes,
                 const pictures::StrokeProgress& progress, UINT nDpi)
{
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    if (w <= 0 || h <= 0 || w > pictures::kMaxRasterSide || h > pictures::kMaxRasterSide)
        return false;
    // Only the frame's square is worked on, with a margin of an eighth of
    // it for outlines that reach past it: a wide pane costs what its glyph
    // does. The frame's corner is on a whole pixel, and so is the work's.
    const pictures::FrameToPixels frame = pictures::PaneTransform(w, h, static_cast<int>(nDpi));
    const float fSide = frame.scale * static_cast<float>(pictures::kStrokeFrameUnits);
    const float fMargin = fSide / 8;
    const int x0 = std::max(0, static_cast<int>(std::floor(frame.left - fMargin)));
    const int y0 = std::max(0, static_cast<int>(std::floor(frame.top - fMargin)));
    const int x1 = std::min(w, static_cast<int>(std::ceil(frame.left + fSide + fMargin)));
    const int y1 = std::min(h, static_cast<int>(std::ceil(frame.top + fSide + fMargin)));
    if (x1 <= x0 || y1 <= y0)
        return true;  // the frame lies outside the rectangle: nothing shows
    pictures::FrameToPixels transform = frame;
    transform.left -= static_cast<float>(x0);
    transform.top -= static_cast<float>(y0);
    const int ww = x1 - x0;
    const int wh = y1 - y0;
    // The painter mixes into pixels it can read: a top-down 32-bpp DIB
    // section holding a copy of the work's rectangle, copied back when done.
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), ww, -wh, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    // Declared so that the DC goes first (restored, which deselects the
    // bitmap), then the bitmap.
    CBitmap work;
    CDeletingMemoryDC workDC;
    if (!workDC.Create(&dc) || !work.CreateDIBSection(&dc, &info, DIB_RGB_COLORS, &pBits) || pBits == nullptr)
        return false;
    workDC.SelectObject(&work);
    if (!workDC.BitBlt(0, 0, ww, wh, &dc, rc.left + x0, rc.top + y0, SRCCOPY))
        return false;
    ::GdiFlush();  // the painter writes the bits that GDI may still be writing
    pictures::BgraBuffer buffer;
    buffer.pPixels = static_cast<std::uint8_t*>(pBits);
    buffer.nWidth = ww;
    buffer.nHeight = wh;
    buffer.nStride = static_cast<size_t>(ww) * 4;
    if (!pictures::PaintStrokes(strokes, transform, progress, pictures::StrokeColours{}, buffer))
        return false;
    return dc.BitBlt(rc.left + x0, rc.top + y0, ww, wh, &workDC, 0, 0, SRCCOPY) != FALSE;
}
