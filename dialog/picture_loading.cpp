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
    DWORD nBytes = 0;
    bool bBlank = false;
    CScopedMovableBlock block = ReadPicture(&nBytes, &bBlank);
    CScopedMovableBlock data;
    HBITMAP hBitmap = block.IsValid() ? DecodeUnlessKnownToFail(std::move(block), nBytes, &data) : nullptr;
    m_hPictureData = std::move(data);
    m_nPictureBytes = m_hPictureData.IsValid() ? nBytes : 0;
    // A picture of more than one frame plays once the platform has decoded
    // its first frame; its frames are then composed on its logical screen.
    std::unique_ptr<CPaneAnimation> pAnimation =
        hBitmap != nullptr ? AnimationOf(m_hPictureData.Get(), nBytes) : nullptr;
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

HBITMAP CCompose::DecodeUnlessKnownToFail(CScopedMovableBlock block, DWORD nBytes, CScopedMovableBlock* pData)
{
    pData->Reset();
    const void* pBytes = ::GlobalLock(block.Get());
    if (pBytes == nullptr)
        return nullptr;
    const CDecodeFailures::Fingerprint fingerprint = CDecodeFailures::Of(pBytes, nBytes);
    const bool bKnownToFail = m_decodeFailures.Contains(fingerprint);
    // The stream frees the block it decodes, and copying needs the bytes.
    CScopedMovableBlock data = bKnownToFail ? CScopedMovableBlock() : CopyToMovableBlock(pBytes, nBytes);
    ::GlobalUnlock(block.Get());
    if (bKnownToFail)
        return nullptr;
    HBITMAP hBitmap = DecodePictureBlock(std::move(block), nBytes);
    if (hBitmap == nullptr) {
        m_decodeFailures.Remember(fingerprint);
        return nullptr;
    }
    *pData = std::move(data);
    return hBitmap;
}
