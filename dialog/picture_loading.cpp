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
    HGLOBAL hBlock = nullptr;
    DWORD nBytes = 0;
    bool bBlank = false;
    HGLOBAL hData = nullptr;
    HBITMAP hBitmap =
        ReadPicture(&hBlock, &nBytes, &bBlank) ? DecodeUnlessKnownToFail(hBlock, nBytes, &hData) : nullptr;
    m_hPictureData.Reset(hData);
    m_nPictureBytes = hData != nullptr ? nBytes : 0;
    // A picture of more than one frame plays once the platform has decoded
    // its first frame; its frames are then composed on its logical screen.
    std::unique_ptr<CPaneAnimation> pAnimation = hBitmap != nullptr ? AnimationOf(hData, nBytes) : nullptr;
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

HBITMAP CCompose::DecodeUnlessKnownToFail(HGLOBAL hBlock, DWORD nBytes, HGLOBAL* phData)
{
    *phData = nullptr;
    const void* pData = ::GlobalLock(hBlock);
    if (pData == nullptr) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    const CDecodeFailures::Fingerprint fingerprint = CDecodeFailures::Of(pData, nBytes);
    if (m_decodeFailures.Contains(fingerprint)) {
        ::GlobalUnlock(hBlock);
        ::GlobalFree(hBlock);
        return nullptr;
    }
    // The stream frees the block it decodes, and copying needs the bytes.
    CAutoFreeBlock data(CopyToMovableBlock(pData, nBytes));
    ::GlobalUnlock(hBlock);
    HBITMAP hBitmap = DecodePictureBlock(hBlock, nBytes);
    if (hBitmap == nullptr) {
        m_decodeFailures.Remember(fingerprint);
        return nullptr;
    }
    *phData = data.Release();
    return hBitmap;
}
