// DrawEmbossed: the figure of a picture in the look of a disabled button
// image, the shadow colour over the highlight colour one pixel to the right
// and one pixel down.

#include "framework/scoped_dc.h"
#include "image/effects.h"
#include "image/image_holder.h"

namespace {

// D where S is 1, P where S is 0: ((D ^ P) & S) ^ P.
constexpr DWORD ROP_PSDPXAX = 0x00B8074A;

// Copies pSrc into the 1-bpp picture selected into pMono so that exactly
// the pixels of pSrc's background colour become 1. A colour blit straight
// into a 1-bpp DIB section may take the nearest entry of its colour table
// instead (Wine does: a light gray becomes white), while a colour blit into
// a monochrome DDB keeps to the background-colour rule; so the figure goes
// through such a DDB first, and from there into the DIB section, 0 as the
// black and 1 as the white of pMono's default colours.
void CopyFigure(CDC* pMono, CDC* pSrc, int cx, int cy)
{
    CBitmap bmDdb;
    CDeletingMemoryDC dcDdb;
    if (!bmDdb.CreateBitmap(cx, cy, 1, 1, nullptr) || !dcDdb.Create(pMono)) {
        pMono->BitBlt(0, 0, cx, cy, pSrc, 0, 0, SRCCOPY);
        return;
    }
    dcDdb.SelectObject(&bmDdb);
    dcDdb.BitBlt(0, 0, cx, cy, pSrc, 0, 0, SRCCOPY);
    pMono->BitBlt(0, 0, cx, cy, &dcDdb, 0, 0, SRCCOPY);
}  // the DC, restored, then its DDB

}  // namespace

void image_effects::DrawEmbossed(CDC* pDC, int x, int y, int cx, int cy, CDC* pSrc)
{
    // Declared so that the destructors release in this order: pDC restored
    // (which deselects the brush), the memory DC restored (which deselects
    // the monochrome picture) and deleted, the brushes, the picture.
    CBitmap bmMono;
    CBrush brHighlight;
    CBrush brShadow;
    CDeletingMemoryDC dcMono;

    if (!dcMono.Create(pDC))
        return;

    // A black-and-white colour table: the picture arrives in pDC as black
    // and white whatever pDC's text and background colours are.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = cx;
    info.header.biHeight = cy;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.colours[1] = {255, 255, 255, 0};
    if (!bmMono.CreateDIBSection(&dcMono, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, nullptr))
        return;

    const CRestoringDCState dcState(pDC);
    dcMono.SelectObject(&bmMono);
    CopyFigure(&dcMono, pSrc, cx, cy);

    if (brHighlight.CreateSolidBrush(::GetSysColor(COLOR_BTNHIGHLIGHT)))
        pDC->SelectObject(&brHighlight);
    pDC->BitBlt(x + 1, y + 1, cx, cy, &dcMono, 0, 0, ROP_PSDPXAX);

    if (brShadow.CreateSolidBrush(::GetSysColor(COLOR_BTNSHADOW))) {
        pDC->SelectObject(&brShadow);
        brHighlight.DeleteObject();
    }
    pDC->BitBlt(x, y, cx, cy, &dcMono, 0, 0, ROP_PSDPXAX);
}  // the highlight brush is still here only when the shadow brush failed

void CNivImage::DrawEmbossed(CDC* pDC, int x, int y, int cx, int cy, CDC* pSrc)
{
    image_effects::DrawEmbossed(pDC, x, y, cx, cy, pSrc);
}
