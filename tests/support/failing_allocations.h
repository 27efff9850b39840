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

}  // namespace test_support
