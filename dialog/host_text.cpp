#include "dialog/host_text.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "framework/readable_memory.h"

namespace {

// The end of the readable memory that begins at nAt, looking no further
// than the region that holds nAt; nAt itself when it is not readable.
std::uintptr_t ReadableRegionEnd(std::uintptr_t nAt)
{
    MEMORY_BASIC_INFORMATION region{};
    if (::VirtualQuery(reinterpret_cast<const void*>(nAt), &region, sizeof(region)) != sizeof(region))
        return nAt;
    if (!IsReadableRegion(region))
        return nAt;
    return reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
}

}  // namespace

bool ReadableTextLength(const wchar_t* psz, size_t* pnLength)
{
    if (psz == nullptr)
        return false;
    const auto nStart = reinterpret_cast<std::uintptr_t>(psz);
    std::uintptr_t nReadableEnd = nStart;
    for (std::uintptr_t nUnit = nStart;; nUnit += sizeof(wchar_t)) {
        // A unit may straddle two regions: both must be readable.
        while (nReadableEnd < nUnit + sizeof(wchar_t)) {
            const std::uintptr_t nNext = ReadableRegionEnd(nReadableEnd);
            if (nNext == nReadableEnd)
                return false;
            nReadableEnd = nNext;
        }
        wchar_t ch = 0;
        std::memcpy(&ch, reinterpret_cast<const void*>(nUnit), sizeof(ch));  // may be unaligned
        if (ch == L'\0') {
            *pnLength = (nUnit - nStart) / sizeof(wchar_t);
            return true;
        }
    }
}
