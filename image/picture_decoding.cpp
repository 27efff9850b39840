#include "image/picture_decoding.h"

#include <ole2.h>
#include <olectl.h>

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

HBITMAP DecodePictureBlock(CScopedMovableBlock block, DWORD nBytes)
{
    CScopedComPtr<IPicture> picture;
    {
        CScopedComPtr<IStream> stream;
        if (FAILED(::CreateStreamOnHGlobal(block.Get(), TRUE, stream.Put())) || !stream.IsValid())
            return nullptr;
        static_cast<void>(block.Release());  // the stream frees it from here on
        // Released at once, whatever the decode gave: the data is no longer needed.
        if (FAILED(::OleLoadPicture(stream.Get(), static_cast<LONG>(nBytes), FALSE, IID_IPicture,
                                    reinterpret_cast<void**>(picture.Put()))) ||
            !picture.IsValid())
            return nullptr;
    }

    // The picture object deletes its bitmap when released, so the holder
    // gets a copy of its own; anything but a bitmap is refused.
    HBITMAP hCopy = nullptr;
    SHORT nType = PICTYPE_UNINITIALIZED;
    OLE_HANDLE hHandle = 0;
    if (SUCCEEDED(picture.Get()->get_Type(&nType)) && nType == PICTYPE_BITMAP &&
        SUCCEEDED(picture.Get()->get_Handle(&hHandle)) && hHandle != 0) {
        HANDLE hBitmap = reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(hHandle));
        hCopy = static_cast<HBITMAP>(::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        if (hCopy != nullptr)
            ClearUnusedPixelBytes(hCopy);
    }
    return hCopy;
}
