/*
 * Finds a resource in a library module and copies bytes into global memory. LockLibraryResource
 * hands out a pointer into the module's mapping, good only while the module stays loaded, after
 * IsReadableRangeOf has walked the range. CopyToMovableBlock makes a copy that the caller frees.
 */
#include "dialog/picture_library.h"

#include <cstdint>
#include <cstring>

#include "dialog/readable_memory.h"

bool IsReadableRangeOf(const void* pAllocationBase, const void* pData, size_t nBytes)
{
    auto nAt = reinterpret_cast<std::uintptr_t>(pData);
    // A range that would wrap past the top of the address space is refused: a wrapped nEnd would
    // stop the loop after one region.
    if (pData == nullptr || nBytes > UINTPTR_MAX - nAt)
        return false;
    const std::uintptr_t nEnd = nAt + nBytes;
    do {
        MEMORY_BASIC_INFORMATION region{};
        if (::VirtualQuery(reinterpret_cast<const void*>(nAt), &region, sizeof(region)) != sizeof(region))
            return false;
        if (!IsReadableRegion(region) || region.AllocationBase != pAllocationBase)
            return false;
        // On to the region's end: for 0x3000 bytes at 0x11800 and a region ending at 0x13000, the
        // next query starts at 0x13000, still below nEnd, 0x14800.
        nAt = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    } while (nAt < nEnd);
    return true;
}

ResourceLookup LockLibraryResource(HMODULE hLibrary, const wchar_t* pszId, const wchar_t* pszType,
                                   const void** ppData, DWORD* pnBytes)
{
    if (hLibrary == nullptr)
        return ResourceLookup::Missing;
    HRSRC hInfo = ::FindResourceW(hLibrary, pszId, pszType);
    if (hInfo == nullptr)
        return ResourceLookup::Missing;
    const DWORD nBytes = ::SizeofResource(hLibrary, hInfo);
    HGLOBAL hResource = ::LoadResource(hLibrary, hInfo);
    const void* pData = hResource != nullptr ? ::LockResource(hResource) : nullptr;
    if (pData == nullptr)
        return ResourceLookup::Missing;
    // A module mapped as data has the low bits of its handle set; the
    // mapping itself starts at the handle without them.
    const auto* pBase = reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(hLibrary) & ~std::uintptr_t{3});
    // An empty resource is Found with zero bytes, its address unchecked.
    if (nBytes != 0 && !IsReadableRangeOf(pBase, pData, nBytes))
        return ResourceLookup::Outside;
    *ppData = pData;
    *pnBytes = nBytes;
    return ResourceLookup::Found;
}

HGLOBAL CopyToMovableBlock(const void* pData, size_t nBytes)
{
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (hBlock == nullptr)
        return nullptr;
    void* pBlock = ::GlobalLock(hBlock);
    // Also the way out for zero bytes: such a movable block is created discarded and cannot be
    // locked.
    if (pBlock == nullptr) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    std::memcpy(pBlock, pData, nBytes);
    ::GlobalUnlock(hBlock);
    return hBlock;
}
