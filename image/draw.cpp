// CNivImage::Draw: the picture into a rectangle of a target DC, composed in
// memory DCs and written to the target in one final transfer.

#include "image/image_holder.h"
#include "image/work_dc.h"

namespace {

// A gray icon made from the icon's own mask and a gray copy of its colour
// bitmap, or null: a monochrome icon has no colours to gray, and a failed
// copy leaves the icon as it is.
HICON MakeGrayIcon(CNivImage& image, CDC* pDC, HICON hIcon)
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
        bmGray.Attach(image.MakeGrayCopy(pDC, bmColour));
        if (bmGray.GetSafeHandle() != nullptr) {
            ICONINFO gray = info;
            gray.hbmColor = bmGray;
            hGrayIcon = ::CreateIconIndirect(&gray);  // copies both bitmaps
        }
    }
    return hGrayIcon;
}  // the gray bitmap, then the bitmaps that came with the information

}  // namespace

void CNivImage::Draw(CDC* pDC, int x, int y, int cx, int cy, UINT nFlags)
{
    m_nDrawFlags = nFlags;

    {
        CRgn rgnClip;
        if (rgnClip.CreateRectRgn(x, y, x + cx, y + cy))
            pDC->SelectClipRgn(&rgnClip);
    }  // the DC keeps a copy of the region

    // Declared so that the destructors release in this order: the
    // transparency, stretch, image and background DCs (each restored, which
    // deselects the holder's picture and the gray copy), then the gray copy,
    // then the transparency, stretch, background and icon bitmaps.
    CBitmap bmIcon;
    CBitmap bmBackground;
    CBitmap bmStretch;
    CBitmap bmTransparent;
    CBitmap bmGray;
    CWorkDC dcBackground;
    CWorkDC dcImage;
    CWorkDC dcStretch;
    CWorkDC dcTransparent;

    dcImage.CreateCompatibleDC(pDC);
    dcImage.SaveState();

    int px = x;
    int py = y;
    if ((nFlags & DRAW_CENTER) != 0) {
        px = x + cx / 2 - m_size.cx / 2;
        py = y + cy / 2 - m_size.cy / 2;
    }

    // The target as it is beneath the rectangle, read once.
    bmBackground.CreateCompatibleBitmap(pDC, cx, cy);
    dcBackground.CreateCompatibleDC(pDC);
    dcBackground.SaveState();
    dcBackground.SelectObject(&bmBackground);
    dcBackground.BitBlt(0, 0, cx, cy, pDC, x, y, SRCCOPY);
    const int xUnder = px - x;
    const int yUnder = py - y;

    int dw = m_size.cx;
    int dh = m_size.cy;
    if ((nFlags & DRAW_STRETCH) != 0) {
        dw = cx;
        dh = cy;
    }

    CDC* pSource = &dcImage;
    bool bHasPicture = true;
    if ((m_nImageFlags & IMG_ICON) != 0) {
        const HICON hIcon = static_cast<HICON>(m_hImage);
        const HICON hGrayIcon = (nFlags & DRAW_GRAY) != 0 ? MakeGrayIcon(*this, pDC, hIcon) : nullptr;

        // The icon lands through its own mask on what lies beneath it.
        bmIcon.CreateCompatibleBitmap(pDC, dw, dh);
        dcImage.SelectObject(&bmIcon);
        dcImage.BitBlt(0, 0, dw, dh, &dcBackground, xUnder, yUnder, SRCCOPY);
        ::DrawIconEx(dcImage, 0, 0, hGrayIcon != nullptr ? hGrayIcon : hIcon, dw, dh, 0, nullptr, DI_NORMAL);
        if (hGrayIcon != nullptr)
            ::DestroyIcon(hGrayIcon);
    } else if ((m_nImageFlags & IMG_BITMAP) != 0) {
        dcImage.SelectObject(static_cast<HGDIOBJ>(m_hImage));
        // Resolved on the first draw whatever the flags, and kept until
        // Attach drops the picture.
        if (m_clrTransparent == CLR_AUTO)
            m_clrTransparent = dcImage.GetPixel(0, 0);

        if ((nFlags & DRAW_STRETCH) != 0) {
            dcStretch.CreateCompatibleDC(pDC);
            dcStretch.SaveState();
            bmStretch.CreateCompatibleBitmap(pDC, cx, cy);
            dcStretch.SelectObject(&bmStretch);
            dcStretch.SetStretchBltMode(COLORONCOLOR);
            dcStretch.StretchBlt(0, 0, dw, dh, &dcImage, 0, 0, m_size.cx, m_size.cy, SRCCOPY);
            pSource = &dcStretch;
        }

        if ((nFlags & DRAW_TRANSPARENT) != 0) {
            // DrawMasked carries out DRAW_GRAY and DRAW_DISABLED itself.
            dcTransparent.CreateCompatibleDC(pDC);
            dcTransparent.SaveState();
            bmTransparent.CreateCompatibleBitmap(pDC, dw, dh);
            dcTransparent.SelectObject(&bmTransparent);
            dcTransparent.BitBlt(0, 0, dw, dh, &dcBackground, xUnder, yUnder, SRCCOPY);
            DrawMasked(&dcTransparent, dw, dh, pSource);
            pSource = &dcTransparent;
        } else if ((nFlags & DRAW_GRAY) != 0) {
            const auto hPicture = static_cast<HBITMAP>(pSource->GetCurrentObject(OBJ_BITMAP));
            bmGray.Attach(MakeGrayCopy(pDC, hPicture));
            pSource->SelectObject(&bmGray);
        }
    } else {
        // A holder without a picture draws nothing; the target keeps its pixels.
        bHasPicture = false;
    }

    if (bHasPicture) {
        if ((nFlags & DRAW_DISABLED) != 0 && (nFlags & DRAW_TRANSPARENT) == 0)
            DrawEmbossed(pDC, px, py, dw, dh, pSource);
        else
            pDC->BitBlt(px, py, dw, dh, pSource, 0, 0, SRCCOPY);
    }
}
