#pragma once
// Allocations of this test program that fail on request, so that a test can
// make the drawing code run out of memory where it allocates a buffer.

#include <cstddef>

namespace image_tests {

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

}  // namespace image_tests
