#include "dialog/picture_loading.h"

#include <ole2.h>
#include <olectl.h>

#include <cstring>
#include <cwchar>
#include <io.h>

#include "dialog/char_index.h"
#include "dialog/picture_check.h"
#include "dialog/picture_library.h"
#include "dialog/lookup_dialog.h"

namespace {

// A movable block of nBytes, locked at *ppBlock; null, with nothing left
// allocated, when it cannot be had.
HGLOBAL AllocateLockedBlock(DWORD nBytes, void** ppBlock)
{
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (hBlock == nullptr)
        return nullptr;
    *ppBlock = ::GlobalLock(hBlock);
    if (*ppBlock == nullptr) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    return hBlock;
}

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

class CFileHandle {
public:
    explicit CFileHandle(HANDLE hFile) : m_hFile(hFile) {}
    ~CFileHandle()
    {
        if (m_hFile != INVALID_HANDLE_VALUE)
            ::CloseHandle(m_hFile);
    }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;
    HANDLE Get() const { return m_hFile; }

private:
    HANDLE m_hFile;
};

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

LibraryPicture CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, HGLOBAL* phBlock, DWORD* pnBytes)
{
    if (hLibrary == nullptr || nPosition > kLastPositionWithId)
        return LibraryPicture::Missing;
    const WORD nId = static_cast<WORD>(GIF_ID_BASE + nPosition);
    const void* pData = nullptr;
    DWORD nBytes = 0;
    switch (LockLibraryResource(hLibrary, MAKEINTRESOURCEW(nId), kPictureType, &pData, &nBytes)) {
    case ResourceLookup::Missing:
        return LibraryPicture::Missing;
    case ResourceLookup::Outside:
        return LibraryPicture::Refused;
    case ResourceLookup::Found:
        break;
    }
    if (CheckPictureData(pData, nBytes) != PictureRefusal::None)
        return LibraryPicture::Refused;
    *phBlock = CopyToMovableBlock(pData, nBytes);
    if (*phBlock == nullptr)
        return LibraryPicture::Refused;
    *pnBytes = nBytes;
    return LibraryPicture::Copied;
}

HGLOBAL ReadPictureFile(const CString& strPath, DWORD* pnBytes)
{
    // Read sharing lets two hosts show the same picture at once.
    CFileHandle file(::CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.Get() == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD nHigh = 0;
    const DWORD nBytes = ::GetFileSize(file.Get(), &nHigh);
    // Refused before a byte is read: a file larger than any picture may be.
    if (nBytes == INVALID_FILE_SIZE || nHigh != 0 || nBytes > kMaxPictureBytes)
        return nullptr;
    void* pBlock = nullptr;
    HGLOBAL hBlock = AllocateLockedBlock(nBytes, &pBlock);
    if (hBlock == nullptr)
        return nullptr;
    DWORD nRead = 0;
    const BOOL bRead = ::ReadFile(file.Get(), pBlock, nBytes, &nRead, nullptr);
    const bool bFits = bRead && nRead == nBytes && CheckPictureData(pBlock, nBytes) == PictureRefusal::None;
    ::GlobalUnlock(hBlock);
    if (!bFits) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    *pnBytes = nBytes;
    return hBlock;
}

CString PictureFileStem(const CString& strChar)
{
    if (strChar.GetLength() != 1)
        return CString();
    const wchar_t ch = strChar.GetAt(0);
    const bool bControl = ch < 0x20 || ch == 0x7F;
    const bool bReserved = std::wcschr(L"\\/:*?\"<>|", ch) != nullptr;
    const bool bSurrogate = ch >= 0xD800 && ch <= 0xDFFF;
    if (bControl || bReserved || bSurrogate)
        return CString();
    return strChar;
}

bool CCompose::LoadCharPicture()
{
    if (m_hHostWnd == nullptr)
        return false;
    HBITMAP hBitmap = ReadAndDecodePicture();
    // A lookup that shows nothing must not leave the previous character's
    // picture beside this character's description.
    m_image.Attach(hBitmap, IMG_BITMAP | IMG_OWNED);
    return hBitmap != nullptr;
}

HBITMAP CCompose::ReadAndDecodePicture()
{
    HGLOBAL hBlock = nullptr;
    DWORD nBytes = 0;
    if (!m_bFolderMode) {
        const wchar_t ch = m_strChar.IsEmpty() ? L'\0' : m_strChar.GetAt(0);
        const size_t nLength = CharIndexLength(m_pCharIndex, m_nCharIndexUnits);
        const int nPosition = FindInCharIndex(m_pCharIndex, nLength, ch);
        if (nPosition >= 0) {
            // A corrupt library picture is not replaced by a folder picture.
            if (CopyLibraryPicture(m_hPictureLib, static_cast<size_t>(nPosition), &hBlock, &nBytes) ==
                LibraryPicture::Refused)
                return nullptr;
        }
    }

    if (hBlock == nullptr) {
        const CString strFolder = m_strBasePath + L"\\plugin\\compose\\";
        CString strPath = strFolder + PictureFileStem(m_strChar) + L".gif";
        if (::_waccess(strPath, 0) != 0)
            strPath = strFolder + L"blank.gif";
        if (::_waccess(strPath, 0) != 0)
            return nullptr;
        hBlock = ReadPictureFile(strPath, &nBytes);
        if (hBlock == nullptr)
            return nullptr;
    }
    return DecodeUnlessKnownToFail(hBlock, nBytes);
}

HBITMAP CCompose::DecodeUnlessKnownToFail(HGLOBAL hBlock, DWORD nBytes)
{
    const void* pData = ::GlobalLock(hBlock);
    if (pData == nullptr) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    const CDecodeFailures::Fingerprint fingerprint = CDecodeFailures::Of(pData, nBytes);
    ::GlobalUnlock(hBlock);
    if (m_decodeFailures.Contains(fingerprint)) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    HBITMAP hBitmap = DecodePictureBlock(hBlock, nBytes);
    if (hBitmap == nullptr)
        m_decodeFailures.Remember(fingerprint);
    return hBitmap;
}
