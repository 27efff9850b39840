#pragma once
// Where the dialog's pictures come from: the picture library, tried by name
// in order, with the dialog's own copy of its index, or the picture folder.

#include <windows.h>

#include <cstddef>

#include "framework/wide_string.h"
#include "lumbek.h"

// The libraries tried in order under the base directory's plugin folder: a
// later one only when the one before cannot be mapped at all.
inline constexpr const wchar_t* kPictureLibraryNames[] = {LUMBEK_PICTURE_LIBRARY, LUMBEK_FALLBACK_PICTURE_LIBRARY};

// A library mapped as data, freed when its owner goes or is reset.
class CAutoFreeLibrary {
public:
    CAutoFreeLibrary() = default;
    ~CAutoFreeLibrary() { Reset(); }
    CAutoFreeLibrary(const CAutoFreeLibrary&) = delete;
    CAutoFreeLibrary& operator=(const CAutoFreeLibrary&) = delete;

    operator HMODULE() const { return m_hModule; }  // NOLINT(google-explicit-constructor): used as the handle
    void Reset(HMODULE hModule = nullptr)
    {
        if (m_hModule != nullptr)
            ::FreeLibrary(m_hModule);
        m_hModule = hModule;
    }

private:
    HMODULE m_hModule = nullptr;
};

// A locked movable block, unlocked and freed when its owner goes or is reset.
class CAutoUnlockFreeBlock {
public:
    CAutoUnlockFreeBlock() = default;
    ~CAutoUnlockFreeBlock() { Reset(); }
    CAutoUnlockFreeBlock(const CAutoUnlockFreeBlock&) = delete;
    CAutoUnlockFreeBlock& operator=(const CAutoUnlockFreeBlock&) = delete;

    operator HGLOBAL() const { return m_hBlock; }  // NOLINT(google-explicit-constructor): used as the handle
    void Reset(HGLOBAL hLockedBlock = nullptr)
    {
        if (m_hBlock != nullptr) {
            ::GlobalUnlock(m_hBlock);
            ::GlobalFree(m_hBlock);
        }
        m_hBlock = hLockedBlock;
    }

private:
    HGLOBAL m_hBlock = nullptr;
};

// An unlocked movable block, freed when its owner goes or is reset, unless
// it has been handed on (to the clipboard, which then owns it).
class CAutoFreeBlock {
public:
    explicit CAutoFreeBlock(HGLOBAL hBlock = nullptr) : m_hBlock(hBlock) {}
    ~CAutoFreeBlock() { Reset(); }
    CAutoFreeBlock(const CAutoFreeBlock&) = delete;
    CAutoFreeBlock& operator=(const CAutoFreeBlock&) = delete;

    operator HGLOBAL() const { return m_hBlock; }  // NOLINT(google-explicit-constructor): used as the handle
    void Reset(HGLOBAL hBlock = nullptr)
    {
        if (m_hBlock != nullptr)
            ::GlobalFree(m_hBlock);
        m_hBlock = hBlock;
    }
    [[nodiscard]] HGLOBAL Release()
    {
        HGLOBAL hBlock = m_hBlock;
        m_hBlock = nullptr;
        return hBlock;
    }

private:
    HGLOBAL m_hBlock;
};

enum class LibraryPicture {
    Copied,   // *phBlock holds a copy of *pnBytes
    Missing,  // the library has no picture for the position: the folder's turn
    Refused,  // the picture is there but corrupt, or no memory for its copy
};
// The picture resource of an index position, copied into a new movable
// block once its range and its declared size have been checked.
LibraryPicture CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, HGLOBAL* phBlock, DWORD* pnBytes);

// The file's whole content as a new movable block, or null: also when it is
// larger than any picture may be, or its content does not pass the checks
// made before a decode.
HGLOBAL ReadPictureFile(const CString& strPath, DWORD* pnBytes);

// The name stem of a character's picture in the picture folder: the
// character itself (a surrogate pair whole) where a file name may hold it,
// else empty.
CString PictureFileStem(const CString& strChar);
