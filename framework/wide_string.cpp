/*
 * Implements a text value on top of std::wstring, with lengths and counts as int UTF-16 units.
 * Null pointers and lengths below one give empty text, and the cutting methods clamp their counts
 * instead of failing.
 */
#include "wide_string.h"

#include <algorithm>

#include "module_state.h"

CString::CString(const wchar_t* psz)
{
    if (psz != nullptr)
        m_text.assign(psz);
}

CString::CString(const wchar_t* pch, int nLength)
{
    if (pch != nullptr && nLength > 0)
        m_text.assign(pch, static_cast<size_t>(nLength));
}

CString::CString(wchar_t ch, int nRepeat)
{
    if (nRepeat > 0)
        m_text.assign(static_cast<size_t>(nRepeat), ch);
}

bool CString::LoadString(UINT nID)
{
    // With a zero length the system hands out the resource's own read-only
    // text, which is not terminated: its length comes back as the result.
    const wchar_t* pResource = nullptr;
    // The text comes from the module whose state is current on this thread, so a library's guard
    // must be in force to reach its own strings.
    const int nLength = ::LoadStringW(AfxGetResourceHandle(), nID, reinterpret_cast<LPWSTR>(&pResource), 0);
    if (nLength <= 0 || pResource == nullptr) {
        m_text.clear();
        return false;
    }
    m_text.assign(pResource, static_cast<size_t>(nLength));
    return true;
}

CString CString::Left(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_text.data(), nCount);
}

CString CString::Right(int nCount) const
{
    nCount = std::clamp(nCount, 0, GetLength());
    // For "abcde" and a count of 2, the copy starts at 5 - 2 = 3 and gives "de".
    return CString(m_text.data() + (GetLength() - nCount), nCount);
}

CString& CString::Trim()
{
    size_t first = 0;
    size_t last = m_text.size();
    while (first < last && IsWhiteSpaceUnit(m_text[first]))
        ++first;
    // In text that is all white space, first has already reached last, so this loop does not run
    // and the result is empty.
    while (last > first && IsWhiteSpaceUnit(m_text[last - 1]))
        --last;
    m_text = m_text.substr(first, last - first);
    return *this;
}

int CString::Replace(const wchar_t* pszOld, const wchar_t* pszNew)
{
    const std::wstring oldText = pszOld != nullptr ? pszOld : L"";
    const std::wstring newText = pszNew != nullptr ? pszNew : L"";
    // An empty search text would match at every position without moving from forward, and the loop
    // would never end.
    if (oldText.empty())
        return 0;
    std::wstring result;
    int count = 0;
    size_t from = 0;
    // The search resumes after each match in the old text, so inserted text is not searched again:
    // replacing "aa" with "b" in "aaa" gives "ba" and returns 1.
    for (size_t at = m_text.find(oldText); at != std::wstring::npos; at = m_text.find(oldText, from)) {
        result.append(m_text, from, at - from);
        result += newText;
        from = at + oldText.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(m_text, from, std::wstring::npos);
    m_text.swap(result);
    return count;
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

bool IsWhiteSpaceUnit(wchar_t ch)
{
    // Units up to 0xFF are decided here: tab to carriage return, space and no-break space. Higher
    // ones are left to the system's character types.
    if (ch <= 0xFF)
        return (ch >= 0x09 && ch <= 0x0D) || ch == 0x20 || ch == 0xA0;
    WORD type = 0;
    if (!GetStringTypeW(CT_CTYPE1, &ch, 1, &type))
        return false;
    return (type & C1_SPACE) != 0;
}
