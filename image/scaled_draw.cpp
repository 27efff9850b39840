// CNivImage::DrawScaled: the picture centred and scaled, its transparent
// colour letting the target show through. Whole factors repeat every pixel
// (nearest neighbour) and keep the picture sharp; other factors are
// filtered. Which pixels show through is decided at the picture's own size,
// and that mask is scaled without filtering, so transparency stays exact
// whatever the filter does to the colours.
//
// Only the part of the picture that the rectangle shows is scaled, into
// bitmaps of the rectangle's size (a filtered one's, a few pixels more): a large picture at a high DPI
// would otherwise be stretched whole on every paint (1024 x 1024 at 960 DPI
// is a 10240 x 10240 copy), to show a few hundred pixels of it.

#include <algorithm>

#include "framework/scoped_dc.h"
#include "image/image_holder.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

// One axis of the drawing: the picture's extent and where its scaled copy
// lands, cut to the part the rectangle shows.
struct Span {
    int nSource = 0;      // first source pixel read
    int nSourceEnd = 0;   // just past the last
    int nTarget = 0;      // where nSource's scaled copy starts on the target
    int nTargetEnd = 0;   // where nSourceEnd's would
    int nVisible = 0;     // first target pixel drawn
    int nVisibleEnd = 0;  // just past the last
};

// The source pixels behind target pixels [nShowFrom, nShowTo) of a picture
// of nSize pixels scaled to nScaled at nAt. The part is cut where a source
// pixel's copy starts on a whole target pixel, so that the part scales by
// exactly the whole picture's factor: every target pixel then comes from the
// source pixels a stretch of the whole picture takes it from. A filter also
// reads a pixel either side, as it would there. (A factor whose period is
// the picture's size cuts nothing off.)
Span CutSpan(int nSize, int nScaled, int nAt, int nShowFrom, int nShowTo, bool bWholeFactor)
{
    Span span;
    span.nVisible = std::max(nAt, nShowFrom);
    span.nVisibleEnd = std::min(nAt + nScaled, nShowTo);
    if (span.nVisible >= span.nVisibleEnd)
        return span;
    const long long nFrom = span.nVisible - nAt;
    const long long nTo = span.nVisibleEnd - nAt;
    const int nMargin = bWholeFactor ? 0 : 1;
    // Source pixels at multiples of nPeriod start on whole target pixels.
    int a = nSize, b = nScaled;
    while (b != 0) {
        const int r = a % b;
        a = b;
        b = r;
    }
    const int nPeriod = nSize / a;
    const int nFirst = std::max(0, static_cast<int>(nFrom * nSize / nScaled) - nMargin);
    const int nEnd = std::min(nSize, static_cast<int>((nTo * nSize + nScaled - 1) / nScaled) + nMargin);
    span.nSource = nFirst / nPeriod * nPeriod;
    span.nSourceEnd = std::min(nSize, (nEnd + nPeriod - 1) / nPeriod * nPeriod);
    span.nTarget = nAt + static_cast<int>(static_cast<long long>(span.nSource) * nScaled / nSize);
    span.nTargetEnd = nAt + static_cast<int>(static_cast<long long>(span.nSourceEnd) * nScaled / nSize);
    return span;
}

}  // namespace

void CNivImage::DrawScaled(CDC* pDC, int x, int y, int cx, int cy, int nNumerator, int nDenominator)
{
    if (m_hImage == nullptr || (m_nImageFlags & IMG_BITMAP) == 0 || nNumerator <= 0 || nDenominator <= 0 ||
        m_size.cx <= 0 || m_size.cy <= 0 || cx <= 0 || cy <= 0)
        return;
    const int w = m_size.cx;
    const int h = m_size.cy;
    const int dw = ::MulDiv(w, nNumerator, nDenominator);
    const int dh = ::MulDiv(h, nNumerator, nDenominator);
    if (dw <= 0 || dh <= 0)
        return;
    const int px = x + cx / 2 - dw / 2;
    const int py = y + cy / 2 - dh / 2;
    const bool bWholeFactor = nNumerator % nDenominator == 0;
    const Span across = CutSpan(w, dw, px, x, x + cx, bWholeFactor);
    const Span down = CutSpan(h, dh, py, y, y + cy, bWholeFactor);
    if (across.nVisible >= across.nVisibleEnd || down.nVisible >= down.nVisibleEnd)
        return;
    // The source part, and the visible part that the work bitmaps hold.
    const int sx = across.nSource;
    const int sy = down.nSource;
    const int sw = across.nSourceEnd - across.nSource;
    const int sh = down.nSourceEnd - down.nSource;
    const int vw = across.nVisibleEnd - across.nVisible;
    const int vh = down.nVisibleEnd - down.nVisible;
    // Where the source part's scaled copy starts in the work bitmaps, and
    // its size. At a whole factor they hold the visible part alone, the copy
    // starting at or before their origin: what lies before it is cut off,
    // and each pixel still comes from the source pixel a whole stretch gives
    // it. The filter, cut off so under Wine, placed its pixels apart from
    // the mask's: its work bitmaps hold the whole scaled source part, the
    // cuts' few pixels more than the visible part.
    const int tw = across.nTargetEnd - across.nTarget;
    const int th = down.nTargetEnd - down.nTarget;
    const int tx = bWholeFactor ? across.nTarget - across.nVisible : 0;
    const int ty = bWholeFactor ? down.nTarget - down.nVisible : 0;
    const int bw = bWholeFactor ? vw : tw;
    const int bh = bWholeFactor ? vh : th;
    // Where the visible part lies in the work bitmaps.
    const int ox = bWholeFactor ? 0 : across.nVisible - across.nTarget;
    const int oy = bWholeFactor ? 0 : down.nVisible - down.nTarget;

    // Declared so that the DCs go first (restored, which deselects the
    // picture and the work bitmaps), then the target's state, then the bitmaps.
    CBitmap bmMask;
    CBitmap bmPrepared;
    CBitmap bmScaled;
    CBitmap bmScaledMask;
    CRestoringDCState targetState(pDC);
    CDeletingMemoryDC dcImage;
    CDeletingMemoryDC dcMask;
    CDeletingMemoryDC dcPrepared;
    CDeletingMemoryDC dcScaled;
    CDeletingMemoryDC dcScaledMask;

    if (!dcImage.Create(pDC) || !dcMask.Create(pDC) || !dcScaled.Create(pDC) || !dcScaledMask.Create(pDC) ||
        !bmMask.CreateBitmap(sw, sh, 1, 1, nullptr) || !bmScaled.CreateCompatibleBitmap(pDC, bw, bh) ||
        !bmScaledMask.CreateBitmap(bw, bh, 1, 1, nullptr))
        return;
    dcImage.SelectObject(static_cast<HGDIOBJ>(m_hImage));
    if (m_clrTransparent == CLR_AUTO)
        m_clrTransparent = dcImage.GetPixel(0, 0);

    // The mask of the source part at the picture's own size: 1 exactly where
    // its colour is the transparent one.
    dcImage.SetBkColor(m_clrTransparent);
    dcMask.SelectObject(&bmMask);
    dcMask.BitBlt(0, 0, sw, sh, &dcImage, sx, sy, SRCCOPY);

    CDC* pSource = &dcImage;
    int nSourceX = sx;
    int nSourceY = sy;
    if (!bWholeFactor) {
        // A filter blends neighbours: the transparent pixels become white
        // first, so that their colour does not bleed into the picture's edge.
        if (!dcPrepared.Create(pDC) || !bmPrepared.CreateCompatibleBitmap(pDC, sw, sh))
            return;
        dcPrepared.SelectObject(&bmPrepared);
        dcPrepared.BitBlt(0, 0, sw, sh, &dcImage, sx, sy, SRCCOPY);
        dcPrepared.SetBkColor(WHITE);
        dcPrepared.SetTextColor(BLACK);
        dcPrepared.BitBlt(0, 0, sw, sh, &dcMask, 0, 0, SRCPAINT);
        pSource = &dcPrepared;
        nSourceX = 0;
        nSourceY = 0;
    }

    dcScaled.SelectObject(&bmScaled);
    dcScaled.SetStretchBltMode(bWholeFactor ? COLORONCOLOR : HALFTONE);
    ::SetBrushOrgEx(dcScaled, 0, 0, nullptr);  // as HALFTONE requires
    dcScaled.StretchBlt(tx, ty, tw, th, pSource, nSourceX, nSourceY, sw, sh, SRCCOPY);
    dcScaledMask.SelectObject(&bmScaledMask);
    dcScaledMask.SetStretchBltMode(COLORONCOLOR);
    dcScaledMask.StretchBlt(tx, ty, tw, th, &dcMask, 0, 0, sw, sh, SRCCOPY);

    // The visible part only, which lies within the rectangle; where the mask
    // is 1: D ^ S ^ S = D; where it is 0: 0 ^ S = S. Mask bits arrive as the
    // target's background colour (1) and text colour (0).
    {
        CRgn rgnClip;
        if (rgnClip.CreateRectRgn(x, y, x + cx, y + cy))
            pDC->SelectClipRgn(&rgnClip);
    }
    pDC->SetBkColor(WHITE);
    pDC->SetTextColor(BLACK);
    const int vx = across.nVisible;
    const int vy = down.nVisible;
    pDC->BitBlt(vx, vy, vw, vh, &dcScaled, ox, oy, SRCINVERT);
    pDC->BitBlt(vx, vy, vw, vh, &dcScaledMask, ox, oy, SRCAND);
    pDC->BitBlt(vx, vy, vw, vh, &dcScaled, ox, oy, SRCINVERT);
}
