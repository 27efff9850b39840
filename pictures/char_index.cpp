#include "pictures/char_index.h"

#include <algorithm>

#include "pictures/library_format.h"

namespace pictures {

size_t CharIndexLength(const CodeUnit* pIndex, size_t nUnits)
{
    if (pIndex == nullptr)
        return 0;
    size_t n = 0;
    while (n < nUnits && pIndex[n] != 0)
        ++n;
    return n;
}

int FindInCharIndex(const CodeUnit* pIndex, size_t nLength, CodeUnit unit)
{
    if (pIndex == nullptr || nLength == 0 || unit == 0)
        return -1;
    // Positions beyond INT_MAX cannot be reached by a resource id anyway.
    long long lo = 0;
    // Signed, so that hi can fall to -1 and end the loop when unit sorts before the first entry.
    long long hi = static_cast<long long>(nLength) - 1;
    while (lo <= hi) {
        const long long mid = (lo + hi) / 2;
        const CodeUnit u = pIndex[mid];
        if (u == unit)
            return static_cast<int>(mid);
        if (u < unit)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

CharIndex CharIndex::CopiedFrom(const void* pBytes, size_t nBytes)
{
    CharIndex index;
    if (pBytes == nullptr)
        return index;
    // A library that declares gigabytes of index costs what its index holds.
    const auto* pByte = static_cast<const unsigned char*>(pBytes);
    const size_t nReach = std::min(nBytes / sizeof(CodeUnit), kMaxCharIndexUnits);
    index.m_units.reserve(nReach);
    for (size_t i = 0; i < nReach; ++i) {
        const auto unit = static_cast<CodeUnit>(pByte[2 * i] | (pByte[2 * i + 1] << 8));
        index.m_units.push_back(unit);
        if (unit == 0) {
            index.m_nLength = i;
            return index;
        }
    }
    index.m_nLength = index.m_units.size();
    return index;
}

bool CharIndex::IsCutShort() const
{
    return !IsTerminated() && m_units.size() == kMaxCharIndexUnits;
}

}  // namespace pictures
