#include "dialog/lookup_dialog.h"
#include "framework/movable_block.h"
#include "image/picture_decoding.h"

bool CCompose::LoadCharPicture()
{
    // A dialog without a host window is one that nobody answers: it opens
    // and closes as usual but reads no picture library or file on behalf
    // of a caller that gave it no window to report to.
    m_bOwnPictureShown = false;
    StopAnimation();
    if (m_hHostWnd == nullptr)
        return false;
    PictureRead read;
    bool bBlank = false;
    // No decode that fails is remembered: only proven data reaches the
    // decoder (a GIF's first frame rebuilt alone, its LZW data whole).
    HBITMAP hBitmap = m_source.Read(m_strBasePath, m_strChar, &read, &bBlank)
                          ? DecodePictureBlock(std::move(read.decoder), read.nDecoderBytes)
                          : nullptr;
    // The picture's own bytes, kept for copying and playing it while shown.
    m_hPictureData = hBitmap != nullptr ? std::move(read.own) : CScopedMovableBlock();
    m_nPictureBytes = m_hPictureData.IsValid() ? read.nOwnBytes : 0;
    // A picture of more than one frame plays once the platform has decoded
    // its first frame; its frames are then composed on its logical screen.
    std::unique_ptr<CPaneAnimation> pAnimation =
        hBitmap != nullptr ? AnimationOf(m_hPictureData.Get(), m_nPictureBytes) : nullptr;
    if (pAnimation != nullptr) {
        ::DeleteObject(hBitmap);
        ShowAnimation(std::move(pAnimation));
        m_bOwnPictureShown = !bBlank;
        return true;
    }
    // A lookup that shows nothing must not leave the previous character's
    // picture beside this character's description.
    m_image.Attach(hBitmap, IMG_BITMAP | IMG_OWNED);
    m_bOwnPictureShown = hBitmap != nullptr && !bBlank;
    return hBitmap != nullptr;
}
