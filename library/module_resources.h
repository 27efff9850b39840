#pragma once
// The platform's side of the picture-library format (pictures/): a library
// mapped as data, and its resources found by the system's loader, every
// declared range checked against the mapping before anyone reads it.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "framework/scoped_handle.h"
#include "pictures/library_lookup.h"

// Maps a library for its resources only: none of its code runs in this
// process. Empty when it cannot be mapped.
[[nodiscard]] CScopedModule MapLibraryAsData(const wchar_t* pszPath);

// The resources of a module, borrowed: the module outlives this object. A
// library declares its resources' addresses and sizes itself, so a range
// that leaves committed, readable memory of the library's own mapping is
// Outside, never read.
class CModuleResources final : public pictures::LibraryResources {
public:
    explicit CModuleResources(HMODULE hModule) : m_hModule(hModule) {}

    pictures::ResourceBytes Find(std::uint16_t nId, const wchar_t* pszType) const override;
    // Its declared size, unread and unchecked; 0 when there is none.
    DWORD DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const;

private:
    HMODULE m_hModule;
};

// Whether [pData, pData + nBytes) lies in committed, readable memory of the
// allocation that starts at pAllocationBase.
bool IsReadableRangeOf(const void* pAllocationBase, const void* pData, size_t nBytes);
