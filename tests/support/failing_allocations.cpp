#include "tests/support/failing_allocations.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> g_nFailFrom{0};  // 0: none fails
std::atomic<size_t> g_nRefused{0};

std::atomic<DWORD> g_nCountedThread{0};  // 0: no thread counted
std::atomic<size_t> g_nFailingNth{0};
std::atomic<size_t> g_nCounted{0};
std::atomic<bool> g_bNthRefused{false};

void* Allocate(size_t nBytes)
{
    const size_t nFailFrom = g_nFailFrom.load();
    if (nFailFrom != 0 && nBytes >= nFailFrom) {
        ++g_nRefused;
        throw std::bad_alloc();
    }
    const DWORD nCountedThread = g_nCountedThread.load();
    if (nCountedThread != 0 && nCountedThread == GetCurrentThreadId() && ++g_nCounted == g_nFailingNth.load()) {
        g_bNthRefused = true;
        throw std::bad_alloc();
    }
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

FailingNthAllocation::FailingNthAllocation(unsigned long nThreadId, size_t nNth)
{
    g_nCounted = 0;
    g_bNthRefused = false;
    g_nFailingNth = nNth;
    g_nCountedThread = nThreadId;
}

FailingNthAllocation::~FailingNthAllocation()
{
    g_nCountedThread = 0;
}

size_t FailingNthAllocation::Counted()
{
    return g_nCounted.load();
}

bool FailingNthAllocation::Refused()
{
    return g_bNthRefused.load();
}

void FailingNthAllocation::Stop()
{
    g_nCountedThread = 0;
}

}  // namespace test_support
