#pragma once
// Characters as a person means them: one UTF-16 code unit, or a surrogate
// pair for a character beyond U+FFFF. A surrogate without its partner stays
// the one unit it is.

#include "framework/wide_string.h"

constexpr bool IsHighSurrogate(wchar_t ch)
{
    return ch >= 0xD800 && ch <= 0xDBFF;
}

constexpr bool IsLowSurrogate(wchar_t ch)
{
    return ch >= 0xDC00 && ch <= 0xDFFF;
}

// The text's first character: its first unit, or the pair it starts with.
inline CString FirstCharacter(const CString& strText)
{
    const bool bPair =
        strText.GetLength() >= 2 && IsHighSurrogate(strText.GetAt(0)) && IsLowSurrogate(strText.GetAt(1));
    return strText.Left(bPair ? 2 : 1);
}

// The text's last character: its last unit, or the pair it ends with.
inline CString LastCharacter(const CString& strText)
{
    const int n = strText.GetLength();
    const bool bPair = n >= 2 && IsHighSurrogate(strText.GetAt(n - 2)) && IsLowSurrogate(strText.GetAt(n - 1));
    return strText.Right(bPair ? 2 : 1);
}

// True for exactly one whole character beyond U+FFFF.
inline bool IsSurrogatePair(const CString& strText)
{
    return strText.GetLength() == 2 && IsHighSurrogate(strText.GetAt(0)) && IsLowSurrogate(strText.GetAt(1));
}
