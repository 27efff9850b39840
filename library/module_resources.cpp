#include "library/module_resources.h"

#include <algorithm>

#include "framework/readable_memory.h"
#include "pictures/library_headers.h"

CScopedModule MapLibraryAsData(const wchar_t* pszPath)
{
    return CScopedModule(::LoadLibraryExW(pszPath, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

bool IsReadableRangeOf(const void* pAllocationBase, const void* pData, size_t nBytes)
{
    auto nAt = reinterpret_cast<std::uintptr_t>(pData);
    // Refuses a size that would wrap the end address round to a low value and let the loop stop
    // too early.
    if (pData == nullptr || nBytes > UINTPTR_MAX - nAt)
        return false;
    const std::uintptr_t nEnd = nAt + nBytes;
    // One query covers one region, so a range may take several: 0x200 bytes at 0x10F00 end at
    // 0x11100, and if the first region ends at 0x11000 a second is queried. The body runs once
    // even for zero bytes.
    do {
        MEMORY_BASIC_INFORMATION region{};
        if (::VirtualQuery(reinterpret_cast<const void*>(nAt), &region, sizeof(region)) != sizeof(region))
            return false;
        // Readable memory next to the mapping but from another allocation is refused too.
        if (!IsReadableRegion(region) || region.AllocationBase != pAllocationBase)
            return false;
        nAt = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    } while (nAt < nEnd);
    return true;
}

namespace {

// How many bytes from pBase up to nMax lie in committed, readable memory of
// the allocation that starts at pBase.
size_t ReadableBytesFrom(const void* pBase, size_t nMax)
{
    const auto nStart = reinterpret_cast<std::uintptr_t>(pBase);
    std::uintptr_t nAt = nStart;
    while (nAt - nStart < nMax) {
        MEMORY_BASIC_INFORMATION region{};
        if (::VirtualQuery(reinterpret_cast<const void*>(nAt), &region, sizeof(region)) != sizeof(region) ||
            !IsReadableRegion(region) || region.AllocationBase != pBase)
            break;
        nAt = reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
    }
    return static_cast<size_t>(std::min<std::uintptr_t>(nAt - nStart, nMax));
}

}  // namespace

CModuleResources::CModuleResources(HMODULE hModule)
{
    if (hModule == nullptr)
        return;
    // A module mapped as data has the low bits of its handle set; the
    // mapping itself starts at the handle without them. Mapped as a data
    // file only (bit 0 alone), its sections lie as they lie in the file;
    // otherwise at their addresses in the image.
    const auto nHandle = reinterpret_cast<std::uintptr_t>(hModule);
    const auto* pBase = reinterpret_cast<const unsigned char*>(nHandle & ~std::uintptr_t{3});
    const bool bFileLayout = (nHandle & 3) == 1;
    const size_t nHead = ReadableBytesFrom(pBase, pictures::kLibraryHeadBytes);
    const pictures::ResourceSectionPlace place = pictures::LocateResourceSection(pBase, nHead);
    if (!place.bFound)
        return;
    const unsigned char* pSection = pBase + (bFileLayout ? place.nFileAt : place.nRva);
    if (!IsReadableRangeOf(pBase, pSection, place.nBytes))
        return;
    m_pSection = pSection;
    m_tree = pictures::ResourceTree(pSection, place.nBytes, place.nRva, place.nDirectoryAt);
}

pictures::ResourceBytes CModuleResources::Find(std::uint16_t nId, const wchar_t* pszType) const
{
    pictures::ResourceBytes resource;
    if (m_pSection == nullptr)
        return resource;
    const pictures::TreeEntry entry = m_tree.Find(pszType, nId);
    switch (entry.state) {
    case pictures::TreeEntryState::Found:
        resource.state = pictures::ResourceState::Found;
        resource.pData = m_pSection + entry.nAt;
        resource.nBytes = entry.nBytes;
        break;
    case pictures::TreeEntryState::Damaged:
        resource.state = pictures::ResourceState::Outside;
        break;
    case pictures::TreeEntryState::Missing:
        break;
    }
    return resource;
}

DWORD CModuleResources::DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const
{
    return m_pSection != nullptr ? m_tree.Find(pszType, nId).nDeclaredBytes : 0;
}
