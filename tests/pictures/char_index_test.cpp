// The character-index search over random indexes, against a reference model:
// membership by a linear scan, and the probe sequence of a bisection of the
// closed range [lo, hi] with mid rounded down, replayed step by step.

#include "pictures/char_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/library_format.h"
#include "tests/pictures/guarded_bytes.h"

namespace {

using pictures::CodeUnit;

constexpr std::uint32_t kSeed = 20240607;

size_t ReferenceLength(const std::vector<CodeUnit>& units)
{
    return static_cast<size_t>(std::find(units.begin(), units.end(), CodeUnit{0}) - units.begin());
}

struct Probes {
    std::vector<size_t> visited;
    int found = -1;
};

// The probe sequence as a list: each step halves the closed range and looks at
// its middle, the lower of two middles for an even range.
Probes ReferenceProbes(const std::vector<CodeUnit>& units, size_t n, CodeUnit c)
{
    Probes probes;
    if (n == 0 || c == 0)
        return probes;
    size_t first = 0;
    size_t count = n;  // [first, first + count)
    while (count > 0) {
        const size_t mid = first + (count - 1) / 2;
        probes.visited.push_back(mid);
        if (units[mid] == c) {
            probes.found = static_cast<int>(mid);
            break;
        }
        if (units[mid] < c) {
            count = first + count - (mid + 1);
            first = mid + 1;
        } else {
            count = mid - first;
        }
    }
    return probes;
}

size_t ProbeLimit(size_t n)
{
    size_t limit = 0;
    while (n > 0) {
        ++limit;
        n >>= 1;
    }
    return limit;  // floor(log2 n) + 1
}

std::string Describe(const char* shape, int round, const std::vector<CodeUnit>& units, CodeUnit c)
{
    std::ostringstream text;
    text << shape << " round " << round << " (seed " << kSeed << "), sought U+" << std::hex << c << ", "
         << std::dec << units.size() << " units:";
    for (size_t i = 0; i < units.size() && i < 40; ++i)
        text << ' ' << std::hex << units[i];
    if (units.size() > 40)
        text << " ...";
    return text.str();
}

// One index: its length and, for every sought unit, the position found.
void CheckIndex(const char* shape, int round, const std::vector<CodeUnit>& units, const std::vector<CodeUnit>& sought,
                bool sorted)
{
    // Any read past the copy faults at once.
    const pictures_test::GuardedUnits<CodeUnit> copy(units);
    const size_t n = pictures::CharIndexLength(copy.Units(), units.size());
    ASSERT_EQ(n, ReferenceLength(units)) << Describe(shape, round, units, 0);
    for (CodeUnit c : sought) {
        const int found = pictures::FindInCharIndex(copy.Units(), n, c);
        const Probes expected = ReferenceProbes(units, n, c);
        ASSERT_EQ(found, expected.found) << Describe(shape, round, units, c);
        ASSERT_LE(expected.visited.size(), ProbeLimit(n)) << Describe(shape, round, units, c);
        const auto end = units.begin() + static_cast<std::ptrdiff_t>(n);
        const bool present = c != 0 && std::find(units.begin(), end, c) != end;
        if (found >= 0) {
            ASSERT_EQ(units[static_cast<size_t>(found)], c) << Describe(shape, round, units, c);
        }
        if (sorted) {
            ASSERT_EQ(found >= 0, present) << Describe(shape, round, units, c);
        }
    }
}

// Units drawn from a few bands, so that duplicates happen and both halves of
// the unsigned order (below and from 0x8000) are present.
CodeUnit RandomUnit(std::mt19937& rng, int alphabet)
{
    static const CodeUnit kBands[] = {0x0001, 0x0041, 0x4E00, 0x7FFF, 0x8000, 0x8FD9, 0xD800, 0xFF01, 0xFFFF};
    std::uniform_int_distribution<int> band(0, static_cast<int>(std::size(kBands)) - 1);
    std::uniform_int_distribution<int> offset(0, alphabet);
    const unsigned value = kBands[band(rng)] + static_cast<unsigned>(offset(rng));
    return static_cast<CodeUnit>(value == 0 || value > 0xFFFF ? 0xFFFF : value);
}

std::vector<CodeUnit> Sought(std::mt19937& rng, const std::vector<CodeUnit>& units, int alphabet)
{
    std::vector<CodeUnit> sought = {0, 1, 0x7FFF, 0x8000, 0xFFFF};
    for (CodeUnit u : units)
        sought.push_back(u);
    for (int i = 0; i < 32; ++i)
        sought.push_back(RandomUnit(rng, alphabet));
    return sought;
}

enum class Shape { SortedWithDuplicates, SortedDistinct, Unsorted };

std::vector<CodeUnit> RandomIndex(std::mt19937& rng, Shape shape, size_t length, int alphabet)
{
    std::vector<CodeUnit> units(length);
    for (CodeUnit& u : units)
        u = RandomUnit(rng, alphabet);
    if (shape == Shape::SortedDistinct) {
        std::sort(units.begin(), units.end());
        units.erase(std::unique(units.begin(), units.end()), units.end());
    } else if (shape == Shape::SortedWithDuplicates) {
        std::sort(units.begin(), units.end());
    }
    return units;
}

// Terminator: none, at the end, or somewhere inside (the rest is ignored).
enum class Ending { None, AtEnd, Inside };

void AddEnding(std::mt19937& rng, Ending ending, std::vector<CodeUnit>* pUnits)
{
    if (ending == Ending::AtEnd) {
        pUnits->push_back(0);
    } else if (ending == Ending::Inside && !pUnits->empty()) {
        std::uniform_int_distribution<size_t> where(0, pUnits->size() - 1);
        (*pUnits)[where(rng)] = 0;
    }
}

TEST(RandomIndexSearch, MatchesTheReferenceProbeSequence)
{
    std::mt19937 rng(kSeed);
    // columns: shape, whether the search must find every present unit
    const struct {
        Shape shape;
        bool sorted;
        const char* name;
    } kShapes[] = {{Shape::SortedWithDuplicates, true, "sorted with duplicates"},
                   {Shape::SortedDistinct, true, "sorted"},
                   {Shape::Unsorted, false, "unsorted"}};
    const Ending kEndings[] = {Ending::None, Ending::AtEnd, Ending::Inside};
    std::uniform_int_distribution<size_t> length(0, 300);
    std::uniform_int_distribution<int> alphabet(0, 40);
    int round = 0;
    for (int repeat = 0; repeat < 150; ++repeat) {
        for (const auto& shape : kShapes) {
            for (Ending ending : kEndings) {
                const int nAlphabet = alphabet(rng);
                std::vector<CodeUnit> units = RandomIndex(rng, shape.shape, length(rng), nAlphabet);
                AddEnding(rng, ending, &units);
                // A zero inside a sorted index leaves a sorted prefix.
                CheckIndex(shape.name, ++round, units, Sought(rng, units, nAlphabet), shape.sorted);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

TEST(RandomIndexSearch, LargeIndexesAtTheResourceIdLimit)
{
    // The largest index a library can carry (positions 0 .. 0xFFFF - 100), and
    // one that is longer than the ids allow: the search itself handles both.
    std::mt19937 rng(kSeed + 1);
    for (size_t length : {size_t{0xFFFF - 100 + 1}, size_t{0xFFFF}}) {
        std::vector<CodeUnit> units;
        for (unsigned u = 1; units.size() < length; ++u)
            units.push_back(static_cast<CodeUnit>(u));
        std::vector<CodeUnit> sought = {0xFFFF, 0xFFFE, 1, 2, static_cast<CodeUnit>(length), 0x8000, 0x7FFF};
        for (int i = 0; i < 200; ++i)
            sought.push_back(RandomUnit(rng, 1000));
        CheckIndex("consecutive", static_cast<int>(length), units, sought, true);
    }
}


// Little-endian bytes of units, with extra bytes after them.
std::string BytesOf(const std::vector<CodeUnit>& units, const std::string& tail = "")
{
    std::string bytes;
    for (CodeUnit u : units) {
        bytes.push_back(static_cast<char>(u & 0xFF));
        bytes.push_back(static_cast<char>(u >> 8));
    }
    return bytes + tail;
}

// n units that are never zero, each unlike its neighbours.
std::vector<CodeUnit> Counting(size_t n)
{
    std::vector<CodeUnit> units;
    for (size_t i = 0; i < n; ++i)
        units.push_back(static_cast<CodeUnit>(i % 0xFFFF + 1));
    return units;
}

TEST(CharIndexCopy, WholeUnitsToTheFirstTerminatorWithinTheBound)
{
    const size_t kBound = pictures::kMaxCharIndexUnits;
    std::vector<CodeUnit> zeroAtTheBound = Counting(70000);
    zeroAtTheBound[kBound - 1] = 0;
    std::vector<CodeUnit> zeroPastTheBound = Counting(70000);
    zeroPastTheBound[kBound] = 0;
    struct Case {
        const char* name;
        std::string bytes;
        size_t nCopied;  // units copied, the terminator with them
        size_t nLength;  // units before the terminator
        bool bTerminated;
        bool bCutShort;
    };
    // columns: name, resource bytes, copied, length, terminated, cut short
    const Case cases[] = {
        {"nothing", "", 0, 0, false, false},
        {"one byte", "A", 0, 0, false, false},
        {"terminator only", BytesOf({0}), 1, 0, true, false},
        {"little-endian, unaligned by its odd size", BytesOf({0x0041, 0x4E00, 0}, "\x7F"), 3, 2, true, false},
        {"units after the terminator", BytesOf({0x0041, 0, 0x0042, 0x8FD9}), 2, 1, true, false},
        {"no terminator", BytesOf({0x4E00, 0x0041}), 2, 2, false, false},
        {"odd byte instead of a terminator", BytesOf({0x4E00}, "\x00"), 1, 1, false, false},
        {"the bound's units and nothing after", BytesOf(Counting(kBound - 1)), kBound - 1, kBound - 1, false, false},
        {"a terminator in the bound's last place", BytesOf(zeroAtTheBound), kBound, kBound - 1, true, false},
        {"a terminator past the bound", BytesOf(zeroPastTheBound), kBound, kBound, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const pictures_test::GuardedBytes resource(c.bytes);
        const pictures::CharIndex index = pictures::CharIndex::CopiedFrom(resource.Data(), resource.Size());
        ASSERT_EQ(index.CopiedUnits().size(), c.nCopied);
        EXPECT_EQ(index.Length(), c.nLength);
        EXPECT_EQ(index.IsTerminated(), c.bTerminated);
        EXPECT_EQ(index.IsCutShort(), c.bCutShort);
        EXPECT_EQ(index.IsEmpty(), c.nCopied == 0);
        for (size_t i = 0; i < c.nCopied; ++i) {
            const auto expected = static_cast<CodeUnit>(static_cast<unsigned char>(c.bytes[2 * i]) |
                                                        static_cast<unsigned char>(c.bytes[2 * i + 1]) << 8);
            ASSERT_EQ(index.CopiedUnits()[i], expected) << "unit " << i;
        }
    }
    EXPECT_TRUE(pictures::CharIndex::CopiedFrom(nullptr, 4).IsEmpty());
}

TEST(CharIndexCopy, FindsWhatTheSearchFindsBeforeTheTerminator)
{
    const std::vector<CodeUnit> units = {0x0041, 0x4E00, 0x8FD9, 0, 0xFFFF};
    const std::string bytes = BytesOf(units);
    const pictures::CharIndex index = pictures::CharIndex::CopiedFrom(bytes.data(), bytes.size());
    // columns: unit, position found
    const struct {
        CodeUnit unit;
        int nFound;
    } rows[] = {{0x0041, 0}, {0x4E00, 1}, {0x8FD9, 2}, {0xFFFF, -1}, {0, -1}, {0x0042, -1}};
    for (const auto& row : rows)
        EXPECT_EQ(index.Find(row.unit), row.nFound) << std::hex << row.unit;
    EXPECT_EQ(index[1], 0x4E00);
}

}  // namespace
