#pragma once
// CString: a UTF-16 text. A null pointer given to it is an empty text.
// Allocation failures raise std::bad_alloc.

#include <windows.h>

#include <string>

class CString {
public:
    CString() = default;
    CString(const wchar_t* psz);  // not explicit: texts convert freely
    CString(const wchar_t* pch, int nLength);
    CString(wchar_t ch, int nRepeat = 1);

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    wchar_t GetAt(int nIndex) const { return m_text.at(static_cast<size_t>(nIndex)); }

    operator const wchar_t*() const { return m_text.c_str(); }  // used as a C text
    const wchar_t* GetString() const { return m_text.c_str(); }

    // The string resource nID of the current resource module, in the
    // language the resource script gives it; false, leaving the text empty,
    // when there is none.
    bool LoadString(UINT nID);

    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // Removes white space (IsWhiteSpaceUnit) at both ends.
    CString& Trim();
    // Replaces every non-overlapping occurrence, scanning left to right; the
    // inserted text is not searched again. Returns the number replaced.
    int Replace(const wchar_t* pszOld, const wchar_t* pszNew);

    CString& operator+=(const CString& other);
    friend CString operator+(const CString& a, const CString& b);
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_text != b.m_text; }

    const std::wstring& str() const { return m_text; }

private:
    std::wstring m_text;
};

// The wide-character white-space class: among the first 256 code points
// exactly U+0009..U+000D, U+0020 and U+00A0; above U+00FF what the system's
// character-type data classes as space (C1_SPACE). Defined here rather than
// taken from the C runtime, whose iswspace disagrees between versions.
bool IsWhiteSpaceUnit(wchar_t ch);
