#pragma once
// The platform's side of the picture-library format (pictures/): a library
// mapped as data, and its resources read from its resource tree, which the
// picture core walks within memory of the mapping proven readable first.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "framework/scoped_handle.h"
#include "pictures/library_lookup.h"
#include "pictures/resource_tree.h"

// Maps a library for its resources only: none of its code runs in this
// process. Empty when it cannot be mapped.
[[nodiscard]] CScopedModule MapLibraryAsData(const wchar_t* pszPath);

// The resources of a module, borrowed: the module outlives this object. A
// library declares its resource tree's offsets, counts and sizes itself, so
// the system's resource calls, which trust them, are never made: an entry
// whose path or data leaves the section that holds the tree is Outside,
// never read, and a module whose headers or section cannot be proven has
// no resources.
class CModuleResources final : public pictures::LibraryResources {
public:
    explicit CModuleResources(HMODULE hModule);

    pictures::ResourceBytes Find(std::uint16_t nId, const wchar_t* pszType) const override;
    // Its data entry's declared size, unchecked; 0 when there is none.
    DWORD DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const;

private:
    const unsigned char* m_pSection = nullptr;  // in the mapping; null: no resources
    pictures::ResourceTree m_tree{nullptr, 0, 0, 0};
};

// Whether [pData, pData + nBytes) lies in committed, readable memory of the
// allocation that starts at pAllocationBase.
bool IsReadableRangeOf(const void* pAllocationBase, const void* pData, size_t nBytes);
