#include "dialog/host_text.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "dialog/lookup_dialog.h"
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

LRESULT CCompose::OnHostText(WPARAM, LPARAM lParam)
{
    // The sender is told 1 whatever becomes of the text, even when no
    // memory is left to show it.
    AfxCallGuarded([&] { ShowHostText(reinterpret_cast<const wchar_t*>(lParam)); });
    return 1;
}

void CCompose::ShowHostText(const wchar_t* pszText)
{
    // Null is the empty text; a text that cannot be read to its end leaves
    // the description as it was.
    size_t nLength = 0;
    if (pszText != nullptr && !ReadableTextLength(pszText, &nLength))
        return;
    m_strDescription = CString(pszText, static_cast<int>(nLength));
    ShowDescription();

    // Every paint of the dialog has the picture pane paint itself too;
    // invalidating the description's rectangle runs such a paint, so an
    // answer that arrives inside a lookup still finds the new picture drawn
    // afterwards.
    RECT rcDescription{};
    m_stDescription.GetClientRect(&rcDescription);
    InvalidateRect(&rcDescription, FALSE);
}
