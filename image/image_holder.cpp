/*
 * Keeps one icon or bitmap handle and measures it on arrival. Attach releases an owned
 * predecessor, and the destructor releases a picture that is still owned; unowned handles are left
 * alone. The flags stored with the handle decide whether and how it is released.
 */
#include "image/image_holder.h"

CNivImage::~CNivImage()
{
    if ((m_nImageFlags & IMG_OWNED) != 0)
        ReleaseImage();
}

void CNivImage::ReleaseImage()
{
    if (m_hImage == nullptr)
        return;
    if ((m_nImageFlags & IMG_ICON) != 0)
        ::DestroyIcon(static_cast<HICON>(m_hImage));
    else
        ::DeleteObject(static_cast<HGDIOBJ>(m_hImage));
}

namespace {

bool MeasureBitmap(HANDLE hImage, SIZE* pSize)
{
    BITMAP bm{};
    if (::GetObjectW(hImage, sizeof(bm), &bm) == 0)
        return false;
    *pSize = {bm.bmWidth, bm.bmHeight};
    return true;
}

// A monochrome icon's mask holds the AND and XOR images one above the other.
void MeasureIcon(HANDLE hImage, SIZE* pSize)
{
    ICONINFO info{};
    if (!::GetIconInfo(static_cast<HICON>(hImage), &info))
        return;
    BITMAP bm{};
    // Without a colour bitmap, a 32 by 64 mask measures as 32 by 32.
    if (::GetObjectW(info.hbmMask, sizeof(bm), &bm) != 0)
        *pSize = {bm.bmWidth, info.hbmColor != nullptr ? bm.bmHeight : bm.bmHeight / 2};
    // GetIconInfo makes both bitmaps for its caller, which must delete them.
    if (info.hbmColor != nullptr)
        ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr)
        ::DeleteObject(info.hbmMask);
}

}  // namespace

BOOL CNivImage::Attach(HANDLE hImage, UINT nFlags)
{
    const bool bIcon = (nFlags & IMG_ICON) != 0;
    const bool bBitmap = (nFlags & IMG_BITMAP) != 0;
    if (hImage != nullptr && bIcon == bBitmap)
        return FALSE;

    // Releasing needs the old flags, so the new ones are stored afterwards. The same handle
    // attached again keeps its transparent colour.
    if (m_hImage != nullptr && m_hImage != hImage) {
        if ((m_nImageFlags & IMG_OWNED) != 0)
            ReleaseImage();
        m_clrTransparent = CLR_AUTO;
        m_hImage = nullptr;
        m_size = {0, 0};
    }

    if (hImage != nullptr) {
        if (bBitmap)
            MeasureBitmap(hImage, &m_size);
        else
            MeasureIcon(hImage, &m_size);
    }

    m_hImage = hImage;
    m_nImageFlags = nFlags;
    return TRUE;
}
