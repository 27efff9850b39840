// CNivImage::DrawScaled: the picture centred and scaled, its transparent
// colour letting the target show through. Whole factors repeat every pixel
// (nearest neighbour) and keep the picture sharp; other factors are
// filtered. Which pixels show through is decided at the picture's own size,
// and that mask is scaled without filtering, so transparency stays exact
// whatever the filter does to the colours.

#include "framework/scoped_dc.h"
#include "image/image_holder.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

}  // namespace

void CNivImage::DrawScaled(CDC* pDC, int x, int y, int cx, int cy, int nNumerator, int nDenominator)
{
    if (m_hImage == nullptr || (m_nImageFlags & IMG_BITMAP) == 0 || nNumerator <= 0 || nDenominator <= 0 ||
        m_size.cx <= 0 || m_size.cy <= 0)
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
        !bmMask.CreateBitmap(w, h, 1, 1, nullptr) || !bmScaled.CreateCompatibleBitmap(pDC, dw, dh) ||
        !bmScaledMask.CreateBitmap(dw, dh, 1, 1, nullptr))
        return;
    dcImage.SelectObject(static_cast<HGDIOBJ>(m_hImage));
    if (m_clrTransparent == CLR_AUTO)
        m_clrTransparent = dcImage.GetPixel(0, 0);

    // The mask at the picture's own size: 1 exactly where its colour is the
    // transparent one.
    dcImage.SetBkColor(m_clrTransparent);
    dcMask.SelectObject(&bmMask);
    dcMask.BitBlt(0, 0, w, h, &dcImage, 0, 0, SRCCOPY);

    CDC* pSource = &dcImage;
    if (!bWholeFactor) {
        // A filter blends neighbours: the transparent pixels become white
        // first, so that their colour does not bleed into the picture's edge.
        if (!dcPrepared.Create(pDC) || !bmPrepared.CreateCompatibleBitmap(pDC, w, h))
            return;
        dcPrepared.SelectObject(&bmPrepared);
        dcPrepared.BitBlt(0, 0, w, h, &dcImage, 0, 0, SRCCOPY);
        dcPrepared.SetBkColor(WHITE);
        dcPrepared.SetTextColor(BLACK);
        dcPrepared.BitBlt(0, 0, w, h, &dcMask, 0, 0, SRCPAINT);
        pSource = &dcPrepared;
    }

    dcScaled.SelectObject(&bmScaled);
    dcScaled.SetStretchBltMode(bWholeFactor ? COLORONCOLOR : HALFTONE);
    ::SetBrushOrgEx(dcScaled, 0, 0, nullptr);  // as HALFTONE requires
    dcScaled.StretchBlt(0, 0, dw, dh, pSource, 0, 0, w, h, SRCCOPY);
    dcScaledMask.SelectObject(&bmScaledMask);
    dcScaledMask.SetStretchBltMode(COLORONCOLOR);
    dcScaledMask.StretchBlt(0, 0, dw, dh, &dcMask, 0, 0, w, h, SRCCOPY);

    // Within the rectangle only; where the mask is 1: D ^ S ^ S = D; where
    // it is 0: 0 ^ S = S. Mask bits arrive as the target's background
    // colour (1) and text colour (0).
    {
        CRgn rgnClip;
        if (rgnClip.CreateRectRgn(x, y, x + cx, y + cy))
            pDC->SelectClipRgn(&rgnClip);
    }
    pDC->SetBkColor(WHITE);
    pDC->SetTextColor(BLACK);
    pDC->BitBlt(px, py, dw, dh, &dcScaled, 0, 0, SRCINVERT);
    pDC->BitBlt(px, py, dw, dh, &dcScaledMask, 0, 0, SRCAND);
    pDC->BitBlt(px, py, dw, dh, &dcScaled, 0, 0, SRCINVERT);
}
