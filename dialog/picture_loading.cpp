#include "dialog/picture_loading.h"

#include <ole2.h>
#include <olectl.h>

#include "dialog/lookup_dialog.h"
#include "dialog/picture_library.h"

namespace {

// The decoder leaves 0xFF in the unused fourth byte of 32-bit pixels. Wine's
// colour-to-monochrome transfers compare that byte too, so no pixel would
// ever match the transparent colour; clearing it changes no colour.
void ClearUnusedPixelBytes(HBITMAP hBitmap)
{
    DIBSECTION section{};
    if (::GetObjectW(hBitmap, sizeof(section), &section) != sizeof(section) || section.dsBm.bmBitsPixel != 32 ||
        section.dsBm.bmBits == nullptr)
        return;
    ::GdiFlush();
    auto* pRow = static_cast<unsigned char*>(section.dsBm.bmBits);
    const LONG nHeight = section.dsBm.bmHeight < 0 ? -section.dsBm.bmHeight : section.dsBm.bmHeight;
    for (LONG y = 0; y < nHeight; ++y, pRow += section.dsBm.bmWidthBytes) {
        for (LONG x = 0; x < section.dsBm.bmWidth; ++x)
            pRow[x * 4 + 3] = 0;
    }
}

}  // namespace

HBITMAP DecodePictureBlock(HGLOBAL hBlock, DWORD nBytes)
{
    IStream* pStream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(hBlock, TRUE, &pStream)) || pStream == nullptr) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    IPicture* pPicture = nullptr;
    const HRESULT hr = ::OleLoadPicture(pStream, static_cast<LONG>(nBytes), FALSE, IID_IPicture,
                                        reinterpret_cast<void**>(&pPicture));
    pStream->Release();
    if (FAILED(hr) || pPicture == nullptr)
        return nullptr;

    // The picture object deletes its bitmap when released, so the holder
    // gets a copy of its own; anything but a bitmap is refused.
    HBITMAP hCopy = nullptr;
    SHORT nType = PICTYPE_UNINITIALIZED;
    OLE_HANDLE hHandle = 0;
    if (SUCCEEDED(pPicture->get_Type(&nType)) && nType == PICTYPE_BITMAP &&
        SUCCEEDED(pPicture->get_Handle(&hHandle)) && hHandle != 0) {
        HANDLE hBitmap = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(hHandle));
        hCopy = static_cast<HBITMAP>(::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (hCopy != nullptr)
            ClearUnusedPixelBytes(hCopy);
    }
    pPicture->Release();
    return hCopy;
}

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
