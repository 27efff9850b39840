/*
 * Finds resources in a mapped library and checks each range before handing it out. Find asks the
 * loader for address and size, then has IsReadableRangeOf walk the memory regions under that
 * range. DeclaredSize does only the lookup, so its number says nothing about whether the bytes can
 * be read.
 */
#include "library/module_resources.h"

#include "framework/readable_memory.h"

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

pictures::ResourceBytes CModuleResources::Find(std::uint16_t nId, const wchar_t* pszType) const
{
    pictures::ResourceBytes resource;
    if (m_hModule == nullptr)
        return resource;
    HRSRC hInfo = ::FindResourceW(m_hModule, MAKEINTRESOURCEW(nId), pszType);
    if (hInfo == nullptr)
        return resource;
    const DWORD nBytes = ::SizeofResource(m_hModule, hInfo);
    HGLOBAL hResource = ::LoadResource(m_hModule, hInfo);
    const void* pData = hResource != nullptr ? ::LockResource(hResource) : nullptr;
    if (pData == nullptr)
        return resource;
    // A module mapped as data has the low bits of its handle set; the
    // mapping itself starts at the handle without them.
    const auto* pBase = reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(m_hModule) & ~std::uintptr_t{3});
    // An empty resource has no bytes to check and counts as found with size 0.
    if (nBytes != 0 && !IsReadableRangeOf(pBase, pData, nBytes)) {
        resource.state = pictures::ResourceState::Outside;
        return resource;
    }
    resource.state = pictures::ResourceState::Found;
    resource.pData = pData;
    resource.nBytes = nBytes;
    return resource;
}

DWORD CModuleResources::DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const
{
    HRSRC hInfo = m_hModule != nullptr ? ::FindResourceW(m_hModule, MAKEINTRESOURCEW(nId), pszType) : nullptr;
    return hInfo != nullptr ? ::SizeofResource(m_hModule, hInfo) : 0;
}
