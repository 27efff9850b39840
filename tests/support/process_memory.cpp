/*
 * Measures the current process by walking its address space and its heaps. The region walk is the
 * base: counting a file's views filters its regions and asks for the mapped name of each one left,
 * while the heap total comes from a separate walk over every heap that can be locked.
 */
#include "tests/support/process_memory.h"

#include <psapi.h>

#include <cwchar>
#include <vector>

namespace test_support {

void ForEachRegion(const std::function<void(const MEMORY_BASIC_INFORMATION&)>& visit)
{
    MEMORY_BASIC_INFORMATION info{};
    const char* pAddress = nullptr;
    while (VirtualQuery(pAddress, &info, sizeof(info)) == sizeof(info)) {
        visit(info);
        const char* pNext = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
        // A region that ends at the top of the address space could wrap the next address round;
        // stopping here prevents an endless walk.
        if (pNext <= pAddress)
            break;
        pAddress = pNext;
    }
}

std::wstring MappedFileName(const void* pAddress)
{
    // Clears the two lowest bits: 0x10000002 becomes 0x10000000.
    void* pPage = reinterpret_cast<void*>(reinterpret_cast<ULONG_PTR>(pAddress) & ~ULONG_PTR{3});
    wchar_t szName[MAX_PATH + 1] = {};
    if (pPage == nullptr || GetMappedFileNameW(GetCurrentProcess(), pPage, szName, MAX_PATH) == 0)
        return std::wstring();
    const std::wstring path = szName;
    return path.substr(path.find_last_of(L'\\') + 1);
}

int MappedViewsOf(const std::wstring& fileName)
{
    int nViews = 0;
    ForEachRegion([&](const MEMORY_BASIC_INFORMATION& info) {
        // One name per allocation: its first region.
        if (info.State == MEM_COMMIT && (info.Type == MEM_IMAGE || info.Type == MEM_MAPPED) &&
            info.BaseAddress == info.AllocationBase &&
            _wcsicmp(MappedFileName(info.BaseAddress).c_str(), fileName.c_str()) == 0)
            ++nViews;
    });
    return nViews;
}

size_t HeapBusyBytes()
{
    std::vector<HANDLE> heaps(64);
    DWORD nHeaps = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    // The return value is the number of heaps, even when the array is too small for them; the loop
    // below is bounded by both numbers in case more appear between the calls.
    if (nHeaps > heaps.size()) {
        heaps.resize(nHeaps);
        nHeaps = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    }
    size_t nBytes = 0;
    for (DWORD i = 0; i < nHeaps && i < heaps.size(); ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                nBytes += entry.cbData;
        }
        HeapUnlock(heaps[i]);
    }
    return nBytes;
}

}  // namespace test_support
