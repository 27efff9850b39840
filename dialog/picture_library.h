#pragma once
// The picture-library format: a module whose resources carry the character
// index and one picture per indexed character. The dialog, the builder, the
// tests and the benchmark all read it through this header.

#include <windows.h>

#include <cstddef>

#include "res/resource.h"

// The index: resource IDR_CHAR_INDEX of this type, UTF-16 code units in
// ascending unsigned order, then one zero unit.
constexpr const wchar_t* kCharIndexType = L"DAT";
// The picture of index position p: resource GIF_ID_BASE + p of this type.
constexpr const wchar_t* kPictureType = L"GIF";
// Resource ids are 16-bit: later positions have no picture resource.
constexpr size_t kLastPositionWithId = 0xFFFF - GIF_ID_BASE;
constexpr size_t kMaxLibraryCharacters = kLastPositionWithId + 1;
// No index of the format holds more than 65,536 units and its terminator
// (131,074 bytes), whatever its resource entry declares.
constexpr size_t kMaxCharIndexUnits = 65536 + 1;

// The bytes of a library's resource, at *ppData for *pnBytes. A library
// declares its resources' addresses and sizes itself, so the whole range is
// checked to lie in committed, readable memory of the library's own mapping
// before anyone reads it.
enum class ResourceLookup {
    Found,     // *ppData and *pnBytes are set
    Missing,   // no such resource, or it cannot be loaded
    Outside,   // its declared range leaves the library's readable memory
};
ResourceLookup LockLibraryResource(HMODULE hLibrary, const wchar_t* pszId, const wchar_t* pszType,
                                   const void** ppData, DWORD* pnBytes);

// Whether [pData, pData + nBytes) lies in committed, readable memory of the
// allocation that starts at pAllocationBase.
bool IsReadableRangeOf(const void* pAllocationBase, const void* pData, size_t nBytes);

// A new movable block holding a copy of the bytes, unlocked; null, with
// nothing left allocated, when it cannot be had.
HGLOBAL CopyToMovableBlock(const void* pData, size_t nBytes);
