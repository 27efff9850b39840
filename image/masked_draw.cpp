// DrawMasked: the picture laid over a background so that pixels
// of the transparent colour let the background show, through a one-bit mask
// and three raster transfers. The platform does all per-pixel work.

#include "framework/scoped_dc.h"
#include "image/effects.h"
#include "image/image_holder.h"

namespace {

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

// The disabled look: the figure of the picture in pSrc (every pixel neither
// white nor transparent) embossed onto a white work bitmap, selected into
// dcWork, whose white pixels then count as transparent.
void DrawDisabledFigure(COLORREF clrTransparent, CDC* pDst, int cx, int cy, CDC* pSrc, CDC& dcWork, CBitmap& bmWork)
{
    // Declared so that the emboss source DC goes first, then the holder,
    // then the picture copy and the white canvas.
    CBitmap bmCanvas;
    CBitmap bmCopy;
    CNivImage copyHolder;
    CDeletingMemoryDC dcEmbossSource;

    dcEmbossSource.Create(pDst);
    bmCanvas.CreateCompatibleBitmap(pDst, cx, cy);
    bmCopy.CreateCompatibleBitmap(pDst, cx, cy);

    dcEmbossSource.SelectObject(&bmCopy);
    dcEmbossSource.BitBlt(0, 0, cx, cy, pSrc, 0, 0, SRCCOPY);
    dcEmbossSource.SelectObject(&bmCanvas);
    dcEmbossSource.FillSolidRect(0, 0, cx, cy, WHITE);

    dcWork.SelectObject(&bmWork);
    dcWork.FillSolidRect(0, 0, cx, cy, WHITE);

    // Borrowed, so that the holder leaves the copy to this function; the
    // nested Draw turns the transparent pixels white and, with neither
    // DRAW_DISABLED nor DRAW_GRAY, nests no further.
    copyHolder.Attach(static_cast<HBITMAP>(bmCopy), IMG_BITMAP);
    copyHolder.m_clrTransparent = clrTransparent;
    if (bmCopy.GetSafeHandle() != nullptr)
        copyHolder.Draw(&dcEmbossSource, 0, 0, cx, cy, DRAW_TRANSPARENT);

    image_effects::DrawEmbossed(&dcWork, 0, 0, cx, cy, &dcEmbossSource);
}

}  // namespace

void image_effects::DrawMasked(CDC* pDst, int cx, int cy, CDC* pSrc, UINT nFlags, COLORREF clrTransparent)
{
    // Declared so that the destructors release in this order, also when the
    // gray copy raises: the work and mask DCs (restored, then deleted), the
    // source's and the destination's own states, then the bitmaps.
    CBitmap bmWork;
    CBitmap bmMask;
    CBitmap bmGray;
    CRestoringDCState dstState(pDst);
    CRestoringDCState srcState(pSrc);
    CDeletingMemoryDC dcMask;
    CDeletingMemoryDC dcWork;

    dcMask.Create(pDst);
    dcWork.Create(pDst);

    // Mask bits 1 arrive in the AND transfer as white (all bits set), 0 as
    // black; pixels of the transparent colour become 1 in the mask.
    pDst->SetBkColor(WHITE);
    pDst->SetTextColor(BLACK);
    pSrc->SetBkColor(clrTransparent);

    CDC* pComposite = pSrc;
    if ((nFlags & DRAW_DISABLED) != 0) {
        // Without its work bitmap the figure has nowhere to go.
        if (dcWork.GetSafeHdc() == nullptr || !bmWork.CreateCompatibleBitmap(pDst, cx, cy))
            return;
        DrawDisabledFigure(clrTransparent, pDst, cx, cy, pSrc, dcWork, bmWork);
        pComposite = &dcWork;  // its background colour is the white of its fill
    }

    // Without the mask the transfers below would lay the whole rectangle,
    // transparent pixels included, over the background: nothing is drawn.
    if (dcMask.GetSafeHdc() == nullptr || !bmMask.CreateBitmap(cx, cy, 1, 1, nullptr))
        return;
    dcMask.SelectObject(&bmMask);
    dcMask.BitBlt(0, 0, cx, cy, pComposite, 0, 0, SRCCOPY);

    // After the mask, so that transparency is decided on colours, not on
    // gray values. The restore of pSrc selects its own bitmap again.
    if ((nFlags & DRAW_GRAY) != 0) {
        const auto hPicture = static_cast<HBITMAP>(pSrc->GetCurrentObject(OBJ_BITMAP));
        bmGray.Attach(MakeGrayCopy(pSrc, hPicture, nFlags, clrTransparent));
        pSrc->SelectObject(&bmGray);
    }

    // Where the mask is 1: D ^ S ^ S = D; where it is 0: 0 ^ S = S.
    pDst->BitBlt(0, 0, cx, cy, pComposite, 0, 0, SRCINVERT);
    pDst->BitBlt(0, 0, cx, cy, &dcMask, 0, 0, SRCAND);
    pDst->BitBlt(0, 0, cx, cy, pComposite, 0, 0, SRCINVERT);
}

void CNivImage::DrawMasked(CDC* pDst, int cx, int cy, CDC* pSrc)
{
    image_effects::DrawMasked(pDst, cx, cy, pSrc, m_nDrawFlags, m_clrTransparent);
}
