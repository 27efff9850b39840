// CNivImage::Draw: the picture into a rectangle of a target DC, composed in
// memory DCs and written to the target in one final transfer.

#include "framework/scoped_dc.h"
#include "image/effects.h"
#include "image/image_holder.h"

namespace {

// The working objects of one Draw, declared so that the destructors release
// in this order: the transparency, stretch, image and background DCs (each
// restored, which deselects the holder's picture and the gray copy), then
// the gray copy, then the transparency, stretch, background and icon
// bitmaps. The holder's own picture is only ever deselected.
struct DrawWork {
    CBitmap bmIcon;
    CBitmap bmBackground;
    CBitmap bmStretch;
    CBitmap bmTransparent;
    CBitmap bmGray;
    CDeletingMemoryDC dcBackground;
    CDeletingMemoryDC dcImage;
    CDeletingMemoryDC dcStretch;
    CDeletingMemoryDC dcTransparent;

    bool HasBackground() const
    {
        return dcBackground.GetSafeHdc() != nullptr && bmBackground.GetSafeHandle() != nullptr;
    }
};

// Where the picture lands and at what size, and where the target's
// background beneath it lies in the background copy.
struct Placement {
    int px, py;          // the picture's top-left corner in the target
    int dw, dh;          // the drawing size
    int xUnder, yUnder;  // the same corner in the background copy
};

// A gray icon made from the icon's own mask and a gray copy of its colour
// bitmap, or null: a monochrome icon has no colours to gray, and a failed
// copy leaves the icon as it is.
HICON MakeGrayIcon(CDC* pDC, HICON hIcon, UINT nFlags, COLORREF clrTransparent)
{
    ICONINFO info{};
    if (!::GetIconInfo(hIcon, &info))
        return nullptr;
    CBitmap bmMask;
    CBitmap bmColour;
    bmMask.Attach(info.hbmMask);
    bmColour.Attach(info.hbmColor);

    HICON hGrayIcon = nullptr;
    if (bmColour.GetSafeHandle() != nullptr) {
        CBitmap bmGray;
        bmGray.Attach(image_effects::MakeGrayCopy(pDC, bmColour, nFlags, clrTransparent));
        if (bmGray.GetSafeHandle() != nullptr) {
            ICONINFO gray = info;
            gray.hbmColor = bmGray;
            hGrayIcon = ::CreateIconIndirect(&gray);  // copies both bitmaps
        }
    }
    return hGrayIcon;
}  // the gray bitmap, then the bitmaps that came with the information

// The icon drawn through its own mask onto the background beneath it, in
// the image DC; the source of the final transfer, or null when its bitmap
// cannot be made.
CDC* ComposeIcon(const CNivImage& image, CDC* pDC, const Placement& at, DrawWork& work, UINT nFlags)
{
    if (!work.HasBackground() || !work.bmIcon.CreateCompatibleBitmap(pDC, at.dw, at.dh))
        return nullptr;
    const HICON hIcon = static_cast<HICON>(image.m_hImage);
    const HICON hGrayIcon =
        (nFlags & DRAW_GRAY) != 0 ? MakeGrayIcon(pDC, hIcon, nFlags, image.m_clrTransparent) : nullptr;
    work.dcImage.SelectObject(&work.bmIcon);
    work.dcImage.BitBlt(0, 0, at.dw, at.dh, &work.dcBackground, at.xUnder, at.yUnder, SRCCOPY);
    ::DrawIconEx(work.dcImage, 0, 0, hGrayIcon != nullptr ? hGrayIcon : hIcon, at.dw, at.dh, 0, nullptr, DI_NORMAL);
    if (hGrayIcon != nullptr)
        ::DestroyIcon(hGrayIcon);
    return &work.dcImage;
}

// The picture stretched when asked, into a DC of its own; the image DC when
// not, or null when the stretch DC cannot be made.
CDC* StretchIfAsked(const CNivImage& image, CDC* pDC, const Placement& at, DrawWork& work, int cx, int cy, UINT nFlags)
{
    if ((nFlags & DRAW_STRETCH) == 0)
        return &work.dcImage;
    if (!work.bmStretch.CreateCompatibleBitmap(pDC, cx, cy) || !work.dcStretch.Create(pDC))
        return nullptr;
    work.dcStretch.SelectObject(&work.bmStretch);
    work.dcStretch.SetStretchBltMode(COLORONCOLOR);
    work.dcStretch.StretchBlt(0, 0, at.dw, at.dh, &work.dcImage, 0, 0, image.m_size.cx, image.m_size.cy, SRCCOPY);
    return &work.dcStretch;
}

// The bitmap, stretched, laid over its background through the mask of its
// transparent colour, or grayed, as the flags ask; the source of the final
// transfer, or null when a DC or bitmap it needs cannot be made.
CDC* ComposeBitmap(CNivImage& image, CDC* pDC, const Placement& at, DrawWork& work, int cx, int cy, UINT nFlags)
{
    work.dcImage.SelectObject(static_cast<HGDIOBJ>(image.m_hImage));
    // Resolved on the first draw whatever the flags, and kept until Attach
    // drops the picture.
    if (image.m_clrTransparent == CLR_AUTO)
        image.m_clrTransparent = work.dcImage.GetPixel(0, 0);

    CDC* pSource = StretchIfAsked(image, pDC, at, work, cx, cy, nFlags);
    if (pSource == nullptr)
        return nullptr;

    if ((nFlags & DRAW_TRANSPARENT) != 0) {
        // DrawMasked carries out DRAW_GRAY and DRAW_DISABLED itself.
        if (!work.HasBackground() || !work.bmTransparent.CreateCompatibleBitmap(pDC, at.dw, at.dh) ||
            !work.dcTransparent.Create(pDC))
            return nullptr;
        work.dcTransparent.SelectObject(&work.bmTransparent);
        work.dcTransparent.BitBlt(0, 0, at.dw, at.dh, &work.dcBackground, at.xUnder, at.yUnder, SRCCOPY);
        image_effects::DrawMasked(&work.dcTransparent, at.dw, at.dh, pSource, nFlags, image.m_clrTransparent);
        return &work.dcTransparent;
    }
    if ((nFlags & DRAW_GRAY) != 0) {
        const auto hPicture = static_cast<HBITMAP>(pSource->GetCurrentObject(OBJ_BITMAP));
        work.bmGray.Attach(image_effects::MakeGrayCopy(pDC, hPicture, nFlags, image.m_clrTransparent));
        if (work.bmGray.GetSafeHandle() != nullptr)
            pSource->SelectObject(&work.bmGray);
    }
    return pSource;
}

}  // namespace

void CNivImage::Draw(CDC* pDC, int x, int y, int cx, int cy, UINT nFlags)
{
    // Kept for the holder's public operations and its readers; the steps
    // below take nFlags as an argument.
    m_nDrawFlags = nFlags;

    {
        CRgn rgnClip;
        if (rgnClip.CreateRectRgn(x, y, x + cx, y + cy))
            pDC->SelectClipRgn(&rgnClip);
    }  // the DC keeps a copy of the region

    const bool bIcon = (m_nImageFlags & IMG_ICON) != 0;
    if (m_hImage == nullptr || (!bIcon && (m_nImageFlags & IMG_BITMAP) == 0))
        return;  // an empty holder draws nothing; the target keeps its pixels

    DrawWork work;
    if (!work.dcImage.Create(pDC))
        return;

    Placement at{x, y, m_size.cx, m_size.cy, 0, 0};
    if ((nFlags & DRAW_CENTER) != 0) {
        at.px = x + cx / 2 - m_size.cx / 2;
        at.py = y + cy / 2 - m_size.cy / 2;
    }
    if ((nFlags & DRAW_STRETCH) != 0) {
        at.dw = cx;
        at.dh = cy;
    }
    at.xUnder = at.px - x;
    at.yUnder = at.py - y;

    // The target as it is beneath the rectangle, read once: icons and
    // transparent pictures land on it, and are not drawn without it.
    if (work.bmBackground.CreateCompatibleBitmap(pDC, cx, cy) && work.dcBackground.Create(pDC)) {
        work.dcBackground.SelectObject(&work.bmBackground);
        work.dcBackground.BitBlt(0, 0, cx, cy, pDC, x, y, SRCCOPY);
    }

    CDC* pSource =
        bIcon ? ComposeIcon(*this, pDC, at, work, nFlags) : ComposeBitmap(*this, pDC, at, work, cx, cy, nFlags);
    if (pSource == nullptr)
        return;
    if ((nFlags & DRAW_DISABLED) != 0 && (nFlags & DRAW_TRANSPARENT) == 0)
        image_effects::DrawEmbossed(pDC, at.px, at.py, at.dw, at.dh, pSource);
    else
        pDC->BitBlt(at.px, at.py, at.dw, at.dh, pSource, 0, 0, SRCCOPY);
}
