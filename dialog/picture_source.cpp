#include "dialog/picture_source.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <io.h>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "framework/whole_character.h"
#include "framework/movable_block.h"
#include "library/module_resources.h"
#include "pictures/char_index.h"
#include "pictures/library_format.h"
#include "pictures/library_headers.h"
#include "pictures/library_lookup.h"
#include "pictures/picture_check.h"
#include "pictures/stroke_json.h"

namespace {

// A new movable block holding what the decoder is given of proven data
// (the canonical GIF, or the BMP as it is); empty when it cannot be had.
CScopedMovableBlock CopyForDecoder(const void* pData, const pictures::PictureProof& proof)
{
    return MakeMovableBlock(proof.nDecoderBytes, [&](void* pBlock) {
        pictures::WriteDecoderData(pData, proof, pBlock);
        return true;
    });
}

bool HasLoadableHeaders(HANDLE hFile)
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(hFile, &size) || size.QuadPart <= 0)
        return false;
    const auto nFileBytes = static_cast<unsigned long long>(size.QuadPart);
    const DWORD nHead =
        static_cast<DWORD>(nFileBytes < pictures::kLibraryHeadBytes ? nFileBytes : pictures::kLibraryHeadBytes);
    std::unique_ptr<unsigned char[]> pHead(new (std::nothrow) unsigned char[nHead]);
    DWORD nRead = 0;
    if (pHead == nullptr || !::ReadFile(hFile, pHead.get(), nHead, &nRead, nullptr) || nRead != nHead)
        return false;
    return pictures::CheckLibraryHeaders(pHead.get(), nHead, nFileBytes) == pictures::LibraryHeaders::Fit;
}

}  // namespace

void CPictureSource::Open(const CString& strBasePath)
{
    for (const wchar_t* pszName : kPictureLibraryNames) {
        if (OpenLibrary(strBasePath + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" + pszName))
            return;
    }
    m_bFolderMode = true;
}

bool CPictureSource::OpenLibrary(const CString& strPath)
{
    // The loader keeps a view of every file it refuses to map, so only a
    // file whose headers hold together reaches it. The file stays open
    // without write sharing until it is mapped: it cannot change in between.
    const CScopedFile file(::CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid() || !HasLoadableHeaders(file.Get()))
        return false;
    m_hPictureLib = MapLibraryAsData(strPath);
    if (!m_hPictureLib.IsValid())
        return false;
    m_bFolderMode = false;
    CopyCharIndex();
    return true;
}

void CPictureSource::CopyCharIndex()
{
    // The dialog keeps its own copy so that the search never depends on how
    // long the library's resource memory stays mapped. An index whose range
    // leaves the library is no index.
    const pictures::ResourceBytes index = pictures::FindCharIndex(CModuleResources(m_hPictureLib.Get()));
    if (index.state != pictures::ResourceState::Found)
        return;
    const pictures::CharIndex copied = pictures::CharIndex::CopiedFrom(index.pData, index.nBytes);
    const std::vector<pictures::CodeUnit>& units = copied.CopiedUnits();
    const size_t nUnits = units.size();
    if (nUnits == 0)
        return;
    CScopedMovableBlock block = CopyToMovableBlock(units.data(), nUnits * sizeof(WORD));
    void* pBlock = block.IsValid() ? ::GlobalLock(block.Get()) : nullptr;
    if (pBlock == nullptr)
        return;
    // Locked from here until the source closes: its owner unlocks it too.
    m_hCharIndex.Reset(block.Release());
    m_pCharIndex = static_cast<const WORD*>(pBlock);
    m_nCharIndexUnits = nUnits;
}

void CPictureSource::Close()
{
    // The index copy first, then the library, each freed by its owner.
    m_pCharIndex = nullptr;
    m_nCharIndexUnits = 0;
    m_hCharIndex.Reset();
    m_hPictureLib.Reset();
}

LibraryPicture CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, PictureRead* pRead)
{
    const pictures::LibraryLookup lookup = pictures::LookUpLibraryPicture(CModuleResources(hLibrary), nPosition);
    if (pictures::FolderStandsIn(lookup.outcome))
        return LibraryPicture::Missing;
    if (lookup.outcome != pictures::LookupOutcome::Found)
        return LibraryPicture::Refused;
    CScopedMovableBlock decoder = CopyForDecoder(lookup.pData, lookup.proof);
    CScopedMovableBlock own = CopyToMovableBlock(lookup.pData, lookup.nBytes);
    if (!decoder.IsValid() || !own.IsValid())
        return LibraryPicture::Refused;
    pRead->decoder = std::move(decoder);
    pRead->nDecoderBytes = static_cast<DWORD>(lookup.proof.nDecoderBytes);
    pRead->own = std::move(own);
    pRead->nOwnBytes = static_cast<DWORD>(lookup.nBytes);
    return LibraryPicture::Copied;
}

bool ReadPictureFile(const CString& strPath, PictureRead* pRead)
{
    // Read sharing lets two hosts show the same picture at once.
    const CScopedFile file(::CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid())
        return false;
    DWORD nHigh = 0;
    const DWORD nBytes = ::GetFileSize(file.Get(), &nHigh);
    // Refused before a byte is read: a file larger than any picture may be.
    if (nBytes == INVALID_FILE_SIZE || nHigh != 0 || nBytes > pictures::kMaxPictureBytes)
        return false;
    pictures::PictureProof proof;
    CScopedMovableBlock decoder;
    CScopedMovableBlock own = MakeMovableBlock(nBytes, [&](void* pBlock) {
        DWORD nRead = 0;
        if (!::ReadFile(file.Get(), pBlock, nBytes, &nRead, nullptr) || nRead != nBytes)
            return false;
        proof = pictures::ProvePictureData(pBlock, nBytes);
        if (proof.refusal == pictures::PictureRefusal::None)
            decoder = CopyForDecoder(pBlock, proof);
        return decoder.IsValid();
    });
    if (!own.IsValid())
        return false;
    pRead->decoder = std::move(decoder);
    pRead->nDecoderBytes = static_cast<DWORD>(proof.nDecoderBytes);
    pRead->own = std::move(own);
    pRead->nOwnBytes = nBytes;
    return true;
}

CString PictureFileStem(const CString& strChar)
{
    if (IsSurrogatePair(strChar))
        return strChar;
    if (strChar.GetLength() != 1)
        return CString();
    const wchar_t ch = strChar.GetAt(0);
    const bool bControl = ch < 0x20 || ch == 0x7F;
    const bool bReserved = std::wcschr(L"\\/:*?\"<>|", ch) != nullptr;
    const bool bSurrogate = IsHighSurrogate(ch) || IsLowSurrogate(ch);
    if (bControl || bReserved || bSurrogate)
        return CString();
    return strChar;
}

StrokeFile ReadStrokeFile(const CString& strPath, pictures::CharStrokes* pStrokes)
{
    const CScopedFile file(::CreateFileW(strPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) {
        const DWORD nError = ::GetLastError();
        return nError == ERROR_FILE_NOT_FOUND || nError == ERROR_PATH_NOT_FOUND ? StrokeFile::Absent
                                                                                : StrokeFile::Damaged;
    }
    DWORD nHigh = 0;
    const DWORD nBytes = ::GetFileSize(file.Get(), &nHigh);
    // Refused before a byte is read: a file larger than any stroke file.
    if (nBytes == INVALID_FILE_SIZE || nHigh != 0 || nBytes > pictures::kMaxStrokeJsonBytes)
        return StrokeFile::Damaged;
    std::unique_ptr<char[]> pText(new (std::nothrow) char[nBytes == 0 ? 1 : nBytes]);
    DWORD nRead = 0;
    if (pText == nullptr || !::ReadFile(file.Get(), pText.get(), nBytes, &nRead, nullptr) || nRead != nBytes)
        return StrokeFile::Damaged;
    pictures::CharStrokes strokes;
    if (pictures::ReadStrokeJson(pText.get(), nBytes, &strokes) != pictures::StrokeRefusal::None)
        return StrokeFile::Damaged;
    *pStrokes = std::move(strokes);
    return StrokeFile::Proved;
}

std::vector<CString> StrokeFileStems(const CString& strChar)
{
    std::vector<CString> stems;
    const bool bPair = IsSurrogatePair(strChar);
    if (!bPair && strChar.GetLength() != 1)
        return stems;
    const unsigned nCodePoint = bPair ? 0x10000u + ((static_cast<unsigned>(strChar.GetAt(0)) - 0xD800u) << 10) +
                                            (static_cast<unsigned>(strChar.GetAt(1)) - 0xDC00u)
                                      : static_cast<unsigned>(strChar.GetAt(0));
    if (!bPair && (IsHighSurrogate(strChar.GetAt(0)) || IsLowSurrogate(strChar.GetAt(0))))
        return stems;
    const CString strStem = PictureFileStem(strChar);
    if (!strStem.IsEmpty())
        stems.push_back(strStem);
    wchar_t szCodePoint[16] = {};
    std::swprintf(szCodePoint, std::size(szCodePoint), L"U+%04X", nCodePoint);
    stems.push_back(CString(szCodePoint));
    return stems;
}

namespace {

enum class StrokesFound { None, Proved, Damaged };

StrokesFound LibraryStrokes(HMODULE hLibrary, size_t nPosition, PictureRead* pRead)
{
    pictures::StrokeLookup lookup = pictures::LookUpLibraryStrokes(CModuleResources(hLibrary), nPosition);
    switch (lookup.state) {
    case pictures::StrokeState::None:
        return StrokesFound::None;
    case pictures::StrokeState::Proved:
        pRead->strokes = std::move(lookup.strokes);
        pRead->bStrokes = true;
        return StrokesFound::Proved;
    case pictures::StrokeState::Outside:
    case pictures::StrokeState::Refused:
        break;
    }
    return StrokesFound::Damaged;
}

StrokesFound FolderStrokes(const CString& strFolder, const CString& strChar, PictureRead* pRead)
{
    for (const CString& strStem : StrokeFileStems(strChar)) {
        switch (ReadStrokeFile(strFolder + strStem + L".json", &pRead->strokes)) {
        case StrokeFile::Absent:
            continue;
        case StrokeFile::Proved:
            pRead->bStrokes = true;
            return StrokesFound::Proved;
        case StrokeFile::Damaged:
            return StrokesFound::Damaged;
        }
    }
    return StrokesFound::None;
}

}  // namespace

bool CPictureSource::Read(const CString& strBasePath, const CString& strChar, PictureRead* pRead, bool* pbBlank) const
{
    *pbBlank = false;
    StrokesFound strokes = StrokesFound::None;
    // A library's index holds one unit a character: a character beyond the
    // BMP (a surrogate pair) is never looked up there, where its first half
    // would find a damaged library's entry for that half alone.
    const bool bInIndex = !strChar.IsEmpty() && !IsHighSurrogate(strChar.GetAt(0)) && !IsLowSurrogate(strChar.GetAt(0));
    if (!m_bFolderMode && bInIndex) {
        const WORD unit = static_cast<WORD>(strChar.GetAt(0));
        const size_t nLength = pictures::CharIndexLength(m_pCharIndex, m_nCharIndexUnits);
        const int nPosition = pictures::FindInCharIndex(m_pCharIndex, nLength, unit);
        if (nPosition >= 0) {
            strokes = LibraryStrokes(m_hPictureLib.Get(), static_cast<size_t>(nPosition), pRead);
            // A corrupt library picture is not replaced by a folder picture.
            switch (CopyLibraryPicture(m_hPictureLib.Get(), static_cast<size_t>(nPosition), pRead)) {
            case LibraryPicture::Copied:
                return true;
            case LibraryPicture::Refused:
                return strokes == StrokesFound::Proved;
            case LibraryPicture::Missing:
                break;
            }
        }
    }

    const CString strFolder = strBasePath + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_FOLDER L"\\";
    // The folder's strokes only where the library has none of its own,
    // damaged or not.
    if (strokes == StrokesFound::None)
        strokes = FolderStrokes(strFolder, strChar, pRead);
    CString strPath = strFolder + PictureFileStem(strChar) + L".gif";
    if (::_waccess(strPath, 0) == 0)
        return ReadPictureFile(strPath, pRead) || strokes == StrokesFound::Proved;
    // blank.gif stands in for a character with no picture of its own, not
    // for strokes, and not for strokes that cannot be shown.
    if (strokes != StrokesFound::None)
        return strokes == StrokesFound::Proved;
    strPath = strFolder + LUMBEK_BLANK_PICTURE;
    *pbBlank = true;
    if (::_waccess(strPath, 0) != 0)
        return false;
    return ReadPictureFile(strPath, pRead);
}
