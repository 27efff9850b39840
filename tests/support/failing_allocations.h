#pragma once
// Allocations of a test program that fail on request, so that a test can make
// the code under test run out of memory where it allocates. Linking it
// replaces the program's operator new; until asked, it allocates as usual.

#include <cstddef>

namespace test_support {

// While one lives, every operator new of at least nBytes raises bad_alloc.
class FailingAllocations {
public:
    explicit FailingAllocations(size_t nBytes);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    // How many allocations were refused.
    static size_t Refused();
};

// While one lives, one thread's allocations are counted from 1, and the one
// numbered nNth raises bad_alloc; the others, and every other thread's, are
// made as usual. Stepping nNth through a piece of work fails each of its
// allocations in turn.
class FailingNthAllocation {
public:
    FailingNthAllocation(unsigned long nThreadId, size_t nNth);
    ~FailingNthAllocation();
    FailingNthAllocation(const FailingNthAllocation&) = delete;
    FailingNthAllocation& operator=(const FailingNthAllocation&) = delete;
    // How many allocations the thread has asked for so far, the refused one included.
    static size_t Counted();
    static bool Refused();
    // Ends the counting before the object goes, from any thread.
    static void Stop();
};

}  // namespace test_support
