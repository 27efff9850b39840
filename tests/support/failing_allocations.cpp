/*
 * Routes the program's global operator new and delete through malloc and free, with one size
 * threshold that a FailingAllocations object sets when made and clears when destroyed. Threshold
 * and refusal count are shared by the whole process, so allocations on other threads are refused
 * too, and of two overlapping objects the first to go ends the failing for both.
 */
#include "tests/support/failing_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_nFailFrom{0};  // 0: none fails
std::atomic<size_t> g_nRefused{0};

void* Allocate(size_t nBytes)
{
    const size_t nFailFrom = g_nFailFrom.load();
    if (nFailFrom != 0 && nBytes >= nFailFrom) {
        ++g_nRefused;
        throw std::bad_alloc();
    }
    // malloc(0) may return null, which would pass for exhausted memory; asking for one byte avoids
    // that.
    void* p = std::malloc(nBytes != 0 ? nBytes : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(size_t nBytes) { return Allocate(nBytes); }
void* operator new[](size_t nBytes) { return Allocate(nBytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace test_support {

FailingAllocations::FailingAllocations(size_t nBytes)
{
    g_nFailFrom = nBytes;
    g_nRefused = 0;
}

FailingAllocations::~FailingAllocations()
{
    g_nFailFrom = 0;
}

size_t FailingAllocations::Refused()
{
    return g_nRefused.load();
}

}  // namespace test_support
