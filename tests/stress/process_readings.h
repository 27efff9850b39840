#pragma once
// Readings of what the process holds, for leak checks under load. Wine
// answers 0 to GetGuiResources, GetProcessHandleCount and the private-bytes
// counter, so each figure is taken from what the platform really does:
//
//   GDI objects      free slots of the GDI table (tests/support/free_slots.h)
//   USER objects     free slots of the USER table: menus are created until
//                    creation fails, then destroyed again
//   kernel handles   handle values that GetHandleInformation accepts (open
//                    files, sections, events, threads...)
//   system handles   the process's entries in the system's handle table
//                    (NtQuerySystemInformation, class 16), which sees every
//                    kind of object the first reading may miss
//   TLS free slots   thread-local storage indexes: TlsAlloc until it
//                    fails, then TlsFree again (1,088 under Wine)
//   threads          the process's threads in a system snapshot
//   movable blocks   free slots of the table of movable global memory
//                    handles (65,536 under Wine): blocks of GMEM_MOVEABLE are
//                    allocated until allocation fails, then freed; a lost
//                    empty block shows nowhere else
//   image, mapped,   committed bytes of the address space by type
//   private bytes    (VirtualQuery): loaded modules, mapped views, the rest
//   heap             bytes in busy blocks of all heaps (HeapWalk)
//
// Taking a reading fills the GDI, USER and movable-handle tables for a moment: call it while
// no other thread of the process is drawing or creating windows.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace stress {

struct Readings {
    long long gdiFreeSlots = 0;
    long long userFreeSlots = 0;
    long long kernelHandles = 0;
    long long systemHandles = 0;
    long long tlsFreeSlots = 0;
    long long threads = 0;
    long long movableFreeSlots = 0;
    long long imageBytes = 0;
    long long mappedBytes = 0;
    long long privateBytes = 0;
    long long heapBusyBytes = 0;
};

// Without the USER table (its reading takes a few seconds), userFreeSlots is 0.
Readings TakeReadings(bool bWithUser = true);

// How far each figure may grow between two readings, whatever the count of
// operations in between. Free slots grow the other way: a leak shrinks them.
struct Bounds {
    long long gdiObjects = 2;
    long long userObjects = 4;
    long long kernelHandles = 2;
    long long systemHandles = 2;
    long long tlsSlots = 0;
    long long threads = 0;
    long long movableBlocks = 2;
    long long imageBytes = 0;
    long long mappedBytes = 0;
    long long privateBytes = 512 * 1024;
    long long committedBytes = 512 * 1024;  // the three above together
    long long heapBusyBytes = 16 * 1024;
};

// Success when nothing grew past its bound; the message is the table of
// before, after, growth and bound in either case, for the log.
::testing::AssertionResult GrewWithinBounds(const Readings& before, const Readings& after,
                                            const Bounds& bounds = Bounds());

// Free TLS indexes alone: the reading's figure, cheaply.
long long FreeTlsIndexes();

// A count from the environment (a soak run by hand asks for more), else the default.
int CountFromEnvironment(const wchar_t* pszName, int nDefault);

}  // namespace stress
