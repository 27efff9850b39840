// The index search over arbitrary units, sorted or not: its length stops at
// the first zero unit, and a position it finds holds the unit searched for.
// The index copied from the same bytes, within the format's bound, has that
// length and finds the same.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pictures/char_index.h"
#include "pictures/library_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    if (nBytes < 2)
        return 0;
    const pictures::CodeUnit unit = static_cast<pictures::CodeUnit>(pData[0] | (pData[1] << 8));
    std::vector<pictures::CodeUnit> units((nBytes - 2) / 2);
    if (!units.empty())
        std::memcpy(units.data(), pData + 2, units.size() * 2);
    const size_t nLength = pictures::CharIndexLength(units.data(), units.size());
    if (nLength > units.size() || (nLength < units.size() && units[nLength] != 0))
        __builtin_trap();
    for (size_t i = 0; i < nLength; ++i) {
        if (units[i] == 0)
            __builtin_trap();
    }
    const int nFound = pictures::FindInCharIndex(units.data(), nLength, unit);
    if (nFound >= 0 && (static_cast<size_t>(nFound) >= nLength || units[static_cast<size_t>(nFound)] != unit))
        __builtin_trap();
    if (unit == 0 && nFound != -1)
        __builtin_trap();
    if (units.size() <= pictures::kMaxCharIndexUnits) {
        const pictures::CharIndex copied = pictures::CharIndex::CopiedFrom(pData + 2, nBytes - 2);
        if (copied.Length() != nLength || copied.Find(unit) != nFound)
            __builtin_trap();
    }
    return 0;
}
