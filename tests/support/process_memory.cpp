#include "tests/support/process_memory.h"

#include <psapi.h>

#include <cwchar>
#include <vector>

namespace test_support {
namespace {

bool EndsWithNoCase(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && _wcsicmp(text.c_str() + text.size() - end.size(), end.c_str()) == 0;
}

}  // namespace

int MappedViewsOf(const std::wstring& fileName)
{
    int nViews = 0;
    MEMORY_BASIC_INFORMATION info{};
    const char* pAddress = nullptr;
    while (VirtualQuery(pAddress, &info, sizeof(info)) == sizeof(info)) {
        // One name per allocation: its first region.
        if (info.State == MEM_COMMIT && (info.Type == MEM_IMAGE || info.Type == MEM_MAPPED) &&
            info.BaseAddress == info.AllocationBase) {
            wchar_t szName[MAX_PATH + 1] = {};
            if (GetMappedFileNameW(GetCurrentProcess(), info.BaseAddress, szName, MAX_PATH) != 0 &&
                EndsWithNoCase(szName, L"\\" + fileName))
                ++nViews;
        }
        const char* pNext = static_cast<const char*>(info.BaseAddress) + info.RegionSize;
        if (pNext <= pAddress)
            break;
        pAddress = pNext;
    }
    return nViews;
}

size_t HeapBusyBytes()
{
    std::vector<HANDLE> heaps(64);
    DWORD nHeaps = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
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
