// The range check that a library's declared resource ranges pass before
// they are read, row by row over real allocations: committed, reserved and
// no-access pages, and a neighbouring allocation right after the first.

#include <gtest/gtest.h>

#include <cstdint>

#include "library/module_resources.h"

namespace {

// Two allocations of one allocation granule each (64 KiB), one right after
// the other: the first has a no-access last page when asked.
class Neighbours {
public:
    explicit Neighbours(bool bNoAccessTail)
    {
        SYSTEM_INFO info{};
        GetSystemInfo(&info);
        m_nPage = info.dwPageSize;
        m_nSize = info.dwAllocationGranularity;
        // Reserved together and released, so that both fit there; tried a
        // few times in case another thread takes the place between.
        for (int i = 0; i < 8 && m_pSecond == nullptr; ++i) {
            auto* pPlace = static_cast<unsigned char*>(VirtualAlloc(nullptr, 2 * m_nSize, MEM_RESERVE, PAGE_NOACCESS));
            if (pPlace == nullptr)
                return;
            VirtualFree(pPlace, 0, MEM_RELEASE);
            m_pFirst = static_cast<unsigned char*>(VirtualAlloc(pPlace, m_nSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            m_pSecond = static_cast<unsigned char*>(
                VirtualAlloc(pPlace + m_nSize, m_nSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
            if (m_pSecond == nullptr && m_pFirst != nullptr) {
                VirtualFree(m_pFirst, 0, MEM_RELEASE);
                m_pFirst = nullptr;
            }
        }
        DWORD nOld = 0;
        if (bNoAccessTail && m_pFirst != nullptr)
            VirtualProtect(m_pFirst + m_nSize - m_nPage, m_nPage, PAGE_NOACCESS, &nOld);
    }
    ~Neighbours()
    {
        if (m_pSecond != nullptr)
            VirtualFree(m_pSecond, 0, MEM_RELEASE);
        if (m_pFirst != nullptr)
            VirtualFree(m_pFirst, 0, MEM_RELEASE);
    }
    Neighbours(const Neighbours&) = delete;
    Neighbours& operator=(const Neighbours&) = delete;

    bool Made() const { return m_pSecond != nullptr; }
    unsigned char* First() const { return m_pFirst; }
    size_t Page() const { return m_nPage; }
    size_t Size() const { return m_nSize; }

private:
    size_t m_nPage = 4096;
    size_t m_nSize = 65536;
    unsigned char* m_pFirst = nullptr;
    unsigned char* m_pSecond = nullptr;
};

TEST(ReadableRange, LiesWhollyInCommittedReadableMemoryOfItsOwnAllocation)
{
    const Neighbours readable(false);
    const Neighbours noAccessTail(true);
    ASSERT_TRUE(readable.Made() && noAccessTail.Made());
    const size_t p = readable.Page();
    const size_t g = readable.Size();
    unsigned char* a = readable.First();
    const auto nUpToTheTop = static_cast<size_t>(UINTPTR_MAX - reinterpret_cast<std::uintptr_t>(a));
    struct Case {
        const char* name;
        const Neighbours& memory;
        size_t nAt;     // from the first allocation's base
        size_t nBytes;
        bool expected;
    };
    // columns: name, memory, offset, size, whether it may be read
    const Case cases[] = {
        {"whole_allocation", readable, 0, g, true},
        {"its_last_byte", readable, g - 1, 1, true},
        {"into_the_neighbouring_allocation", readable, g - p, 2 * p, false},
        {"one_byte_into_the_neighbour", readable, 0, g + 1, false},
        {"size_to_the_top_of_the_address_space", readable, 0, nUpToTheTop, false},
        {"size_wrapping_the_end_address", readable, 0, nUpToTheTop + 2, false},
        {"size_of_all_memory", readable, 0, SIZE_MAX, false},
        {"into_a_no_access_page", noAccessTail, 0, g - p + 1, false},
        {"up_to_the_no_access_page", noAccessTail, 0, g - p, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsReadableRangeOf(c.memory.First(), c.memory.First() + c.nAt, c.nBytes), c.expected) << c.name;
    }
    EXPECT_FALSE(IsReadableRangeOf(nullptr, nullptr, 1));
}

}  // namespace
