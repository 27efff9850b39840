/*
 * Measures a zero-ended, ascending run of 16-bit units and finds a unit's position in it by
 * halving the range.
 */
#include "pictures/char_index.h"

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

}  // namespace pictures
