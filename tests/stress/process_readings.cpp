#include "tests/stress/process_readings.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/support/free_slots.h"
#include "tests/support/process_memory.h"

namespace stress {
namespace {

// Handle values are multiples of 4 from 4 up, reused lowest first; a long
// run of invalid values means the end of the table's used part.
long long OpenKernelHandles()
{
    long long nOpen = 0;
    int nMisses = 0;
    for (ULONG_PTR value = 4; nMisses < 4096; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++nOpen;
            nMisses = 0;
        } else {
            ++nMisses;
        }
    }
    return nOpen;
}

// One entry of the system's handle table as NtQuerySystemInformation gives
// it (class 16). Windows calls the first field a 16-bit process id followed
// by a back-trace index, Wine a 32-bit process id: its low 16 bits are the
// process id either way.
struct HandleEntry {
    ULONG nProcessId;
    UCHAR nObjectType;
    UCHAR nFlags;
    USHORT nHandle;
    void* pObject;
    ULONG nAccess;
};
struct HandleTable {
    ULONG nEntries;
    HandleEntry entries[1];
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
using QuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);

long long SystemTableHandles()
{
    static const auto pQuery = reinterpret_cast<QuerySystemInformation>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (pQuery == nullptr)
        return -1;
    std::vector<unsigned char> buffer(1 << 20);
    for (;;) {
        ULONG nNeeded = 0;
        const LONG nStatus =
            pQuery(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &nNeeded);
        if (nStatus == kInfoLengthMismatch && buffer.size() < (256u << 20)) {
            buffer.resize(std::max<size_t>(buffer.size() * 2, nNeeded + 4096));
            continue;
        }
        if (nStatus < 0)
            return -1;
        break;
    }
    const auto* pTable = reinterpret_cast<const HandleTable*>(buffer.data());
    const size_t nRoom = (buffer.size() - offsetof(HandleTable, entries)) / sizeof(HandleEntry);
    const ULONG nSelf = GetCurrentProcessId() & 0xFFFF;
    long long nHandles = 0;
    for (size_t i = 0; i < pTable->nEntries && i < nRoom; ++i) {
        if ((pTable->entries[i].nProcessId & 0xFFFF) == nSelf)
            ++nHandles;
    }
    return nHandles;
}

}  // namespace

long long FreeTlsIndexes()
{
    std::vector<DWORD> taken;
    taken.reserve(4096);
    for (;;) {
        const DWORD nIndex = TlsAlloc();
        if (nIndex == TLS_OUT_OF_INDEXES || taken.size() >= 100000)
            break;
        taken.push_back(nIndex);
    }
    for (const DWORD nIndex : taken)
        TlsFree(nIndex);
    return static_cast<long long>(taken.size());
}

namespace {

// The snapshot's own handle is closed before the handle counts are taken.
long long ProcessThreads()
{
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (hSnapshot == INVALID_HANDLE_VALUE)
        return -1;
    long long nThreads = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL bMore = Thread32First(hSnapshot, &entry); bMore; bMore = Thread32Next(hSnapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            ++nThreads;
    }
    CloseHandle(hSnapshot);
    return nThreads;
}

void AddCommittedBytes(Readings* pReadings)
{
    test_support::ForEachRegion([&](const MEMORY_BASIC_INFORMATION& info) {
        if (info.State != MEM_COMMIT)
            return;
        const auto nBytes = static_cast<long long>(info.RegionSize);
        if (info.Type == MEM_IMAGE)
            pReadings->imageBytes += nBytes;
        else if (info.Type == MEM_MAPPED)
            pReadings->mappedBytes += nBytes;
        else
            pReadings->privateBytes += nBytes;
    });
}

// The platform makes each system colour's brush the first time someone asks
// for it, and keeps it for the life of the process: a caption painted
// inactive for the first time (focus taken away under load) would read as
// three GDI objects leaked. Asking for every one before counting leaves
// only what the code under test holds.
void MakeSystemColourBrushes()
{
    for (int nColour = COLOR_SCROLLBAR; nColour <= COLOR_MENUBAR; ++nColour)
        GetSysColorBrush(nColour);
}

long long Committed(const Readings& readings)
{
    return readings.imageBytes + readings.mappedBytes + readings.privateBytes;
}

struct Row {
    const char* name;
    long long before;
    long long after;
    long long growth;  // of what the process holds
    long long bound;
};

}  // namespace

Readings TakeReadings(bool bWithUser)
{
    MakeSystemColourBrushes();
    Readings readings;
    readings.gdiFreeSlots = test_support::FreeGdiSlots();
    readings.userFreeSlots = bWithUser ? test_support::FreeUserSlots() : 0;
    readings.threads = ProcessThreads();
    readings.tlsFreeSlots = FreeTlsIndexes();
    readings.kernelHandles = OpenKernelHandles();
    readings.systemHandles = SystemTableHandles();
    readings.movableFreeSlots = test_support::FreeMovableSlots();
    AddCommittedBytes(&readings);
    readings.heapBusyBytes = static_cast<long long>(test_support::HeapBusyBytes());
    return readings;
}

::testing::AssertionResult GrewWithinBounds(const Readings& before, const Readings& after, const Bounds& bounds)
{
    // columns: resource, before, after, growth of what the process holds, bound
    const Row rows[] = {
        {"GDI free slots", before.gdiFreeSlots, after.gdiFreeSlots, before.gdiFreeSlots - after.gdiFreeSlots,
         bounds.gdiObjects},
        {"USER free slots", before.userFreeSlots, after.userFreeSlots, before.userFreeSlots - after.userFreeSlots,
         bounds.userObjects},
        {"kernel handles", before.kernelHandles, after.kernelHandles, after.kernelHandles - before.kernelHandles,
         bounds.kernelHandles},
        {"system handles", before.systemHandles, after.systemHandles, after.systemHandles - before.systemHandles,
         bounds.systemHandles},
        {"TLS free slots", before.tlsFreeSlots, after.tlsFreeSlots, before.tlsFreeSlots - after.tlsFreeSlots,
         bounds.tlsSlots},
        {"threads", before.threads, after.threads, after.threads - before.threads, bounds.threads},
        {"movable free slots", before.movableFreeSlots, after.movableFreeSlots,
         before.movableFreeSlots - after.movableFreeSlots, bounds.movableBlocks},
        {"image bytes", before.imageBytes, after.imageBytes, after.imageBytes - before.imageBytes, bounds.imageBytes},
        {"mapped bytes", before.mappedBytes, after.mappedBytes, after.mappedBytes - before.mappedBytes,
         bounds.mappedBytes},
        {"private bytes", before.privateBytes, after.privateBytes, after.privateBytes - before.privateBytes,
         bounds.privateBytes},
        {"committed bytes", Committed(before), Committed(after), Committed(after) - Committed(before),
         bounds.committedBytes},
        {"heap busy bytes", before.heapBusyBytes, after.heapBusyBytes, after.heapBusyBytes - before.heapBusyBytes,
         bounds.heapBusyBytes},
    };
    std::string table = "\n  resource                before        after       growth        bound\n";
    bool ok = true;
    for (const Row& row : rows) {
        const bool rowOk = row.growth <= row.bound;
        ok = ok && rowOk;
        char line[160];
        std::snprintf(line, sizeof(line), "  %-18s %12lld %12lld %12lld %12lld%s\n", row.name, row.before, row.after,
                      row.growth, row.bound, rowOk ? "" : "   <-- grew too much");
        table += line;
    }
    return ok ? ::testing::AssertionSuccess() << table : ::testing::AssertionFailure() << table;
}

int CountFromEnvironment(const wchar_t* pszName, int nDefault)
{
    const wchar_t* pszValue = _wgetenv(pszName);
    if (pszValue == nullptr || *pszValue == L'\0')
        return nDefault;
    const int nValue = _wtoi(pszValue);
    return nValue > 0 ? nValue : nDefault;
}

}  // namespace stress
