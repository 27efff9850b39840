// An exception that starts inside the static C++ runtime's own code unwinds
// through the runtime's frames to its catch, with the catching frame's
// registers intact and every clean-up on the way run: std::bad_alloc from a
// failing operator new while std::wstring grows. The growing is done by
// libstdc++'s own copies of the string's template functions (_M_create,
// _M_mutate, _M_replace, _M_append, _M_replace_aux, _M_construct), not by
// code compiled here. Where those functions lack unwind entries (lld
// dropped them until the build repaired the runtime), the unwinder takes
// them for leaves: the program crashes, ends in std::terminate, or reaches
// the catch with registers restored from the wrong stack slots.

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>

#include "tests/support/failing_allocations.h"

namespace {

// Every allocation of this size or more fails; the texts grow past it.
constexpr size_t kFailFrom = 8192;
constexpr size_t kLongLength = 3 * kFailFrom / sizeof(wchar_t);

int g_nCleanedUp = 0;

// Counts its destruction: a clean-up in a frame between throw and catch.
struct CleanUp {
    ~CleanUp() { ++g_nCleanedUp; }
};

using Grow = void (*)(std::wstring& text, const std::wstring& longText);

// A frame of its own between the runtime's frames and the catch, with a
// clean-up that the unwinding must run.
__attribute__((noinline)) void GrowWithCleanUp(Grow grow, std::wstring& text, const std::wstring& longText)
{
    CleanUp cleanUp;
    grow(text, longText);
}

// Six values that this frame holds across the throwing call, loaded from
// volatile slots so that the compiler cannot compute them again after it:
// they live in callee-saved registers (or this frame's own slots), which
// the unwinder restores from each frame that it passes.
volatile uint64_t g_held[6] = {0x1111222233334444, 0x5555666677778888, 0x99990000aaaabbbb,
                               0xccccddddeeeeffff, 0x0123456789abcdef, 0xfedcba9876543210};

__attribute__((noinline)) bool GrowAndCatch(Grow grow, std::wstring& text, const std::wstring& longText,
                                            uint64_t (&after)[6])
{
    const uint64_t a = g_held[0], b = g_held[1], c = g_held[2], d = g_held[3], e = g_held[4], f = g_held[5];
    bool bCaught = false;
    try {
        test_support::FailingAllocations failing(kFailFrom);
        GrowWithCleanUp(grow, text, longText);
    } catch (const std::bad_alloc&) {
        bCaught = true;
    }
    after[0] = a;
    after[1] = b;
    after[2] = c;
    after[3] = d;
    after[4] = e;
    after[5] = f;
    return bCaught;
}

TEST(RuntimeUnwinding, BadAllocFromStringGrowthReachesItsCatchIntact)
{
    // What grows the text past kFailFrom, and the runtime's function that allocates.
    struct Growth {
        const char* pszName;
        Grow grow;
    };
    const Growth growths[] = {
        {"assign: _M_replace", [](std::wstring& t, const std::wstring& l) { t.assign(l.c_str(), l.size()); }},
        {"append: _M_append", [](std::wstring& t, const std::wstring& l) { t.append(l.c_str(), l.size()); }},
        {"append n times: _M_replace_aux", [](std::wstring& t, const std::wstring& l) { t.append(l.size(), L'q'); }},
        {"insert: _M_replace", [](std::wstring& t, const std::wstring& l) { t.insert(1, l.c_str(), l.size()); }},
        {"reserve: _M_create", [](std::wstring& t, const std::wstring& l) { t.reserve(l.size()); }},
        {"copy from iterators: _M_create",
         [](std::wstring& t, const std::wstring& l) { std::wstring(l.begin(), l.end()).swap(t); }},
    };
    const std::wstring longText(kLongLength, L'\x6c38');
    for (const Growth& growth : growths) {
        SCOPED_TRACE(growth.pszName);
        std::wstring text = L"short";
        g_nCleanedUp = 0;
        uint64_t after[6] = {};

        EXPECT_TRUE(GrowAndCatch(growth.grow, text, longText, after));

        EXPECT_EQ(1u, test_support::FailingAllocations::Refused());
        EXPECT_EQ(1, g_nCleanedUp);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(g_held[i], after[i]) << "value " << i << " held across the throw";
        // The strong guarantee: the string is as it was.
        EXPECT_EQ(L"short", text);
    }
}

}  // namespace
