#pragma once
// What a process holds besides GDI objects (free_slots.h), read through the
// address space and the heaps, since Wine's own counters answer 0.

#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

namespace test_support {

// Calls `visit` with each region of the address space, lowest first, as
// VirtualQuery describes it.
void ForEachRegion(const std::function<void(const MEMORY_BASIC_INFORMATION&)>& visit);

// The name of the file mapped at an address (the file's last path
// component), empty when nothing is mapped there. A module handle of a
// library loaded as data carries flags in its low bits; they are ignored.
std::wstring MappedFileName(const void* pAddress);

// Mapped views (images and data files) of files whose name ends with
// fileName, case-insensitively: 0 once a library has been released.
int MappedViewsOf(const std::wstring& fileName);

// The bytes in busy blocks of all the process's heaps.
size_t HeapBusyBytes();

}  // namespace test_support
