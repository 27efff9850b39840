#include "tests/stress/process_readings.h"

#include <cstdio>
#include <cstdlib>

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
    readings.kernelHandles = OpenKernelHandles();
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
        {"movable free slots", before.movableFreeSlots, after.movableFreeSlots,
         before.movableFreeSlots - after.movableFreeSlots, bounds.movableBlocks},
        {"image bytes", before.imageBytes, after.imageBytes, after.imageBytes - before.imageBytes, bounds.imageBytes},
        {"mapped bytes", before.mappedBytes, after.mappedBytes, after.mappedBytes - before.mappedBytes,
         bounds.mappedBytes},
        {"private bytes", before.privateBytes, after.privateBytes, after.privateBytes - before.privateBytes,
         bounds.privateBytes},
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
