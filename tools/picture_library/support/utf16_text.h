#pragma once
// Text as the tools hold it: UTF-16 code units in a std::wstring, one unit a
// wchar_t, also where wchar_t is 32-bit (Linux). The native program maps
// UTF-8 to units and back, so that a character beyond U+FFFF is a surrogate
// pair there too, exactly as the Windows program sees it.

#include <string>

namespace picture_library {

constexpr bool IsHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool IsLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-8 to UTF-16 units. A byte that starts no valid sequence (bytes of a
// file name that is no UTF-8, say) becomes the lone unit U+DC80 + its value
// less 0x80, so that a path comes back to the same bytes.
std::wstring Utf16FromUtf8(const std::string& bytes);

// UTF-16 units to UTF-8: pairs joined into one character, the stand-ins of
// bytes that were no UTF-8 back to those bytes, any other lone surrogate
// as U+FFFD (as the Windows program writes it).
std::string Utf8FromUtf16(const std::wstring& units);

}  // namespace picture_library
