#include "tools/picture_library/support/utf16_text.h"

namespace picture_library {
namespace {

constexpr unsigned long kByteStandIns = 0xDC00;  // + a byte from 0x80 to 0xFF
constexpr unsigned long kReplacement = 0xFFFD;
constexpr unsigned long kLastCodePoint = 0x10FFFF;

void AppendUtf8(unsigned long c, std::string* pBytes)
{
    if (c < 0x80) {
        *pBytes += static_cast<char>(c);
    } else if (c < 0x800) {
        *pBytes += static_cast<char>(0xC0 | (c >> 6));
        *pBytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *pBytes += static_cast<char>(0xE0 | (c >> 12));
        *pBytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *pBytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *pBytes += static_cast<char>(0xF0 | (c >> 18));
        *pBytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *pBytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *pBytes += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The code point of the valid sequence at bytes[i], and its length; 0
// bytes when none starts there. Valid: the shortest form, no surrogate,
// nothing past U+10FFFF.
unsigned long DecodeAt(const std::string& bytes, size_t i, size_t* pnBytes)
{
    *pnBytes = 0;
    const unsigned char lead = static_cast<unsigned char>(bytes[i]);
    size_t n = 0;
    unsigned long c = 0;
    unsigned long nLeast = 0;
    if (lead < 0x80)
        return *pnBytes = 1, lead;
    if ((lead >> 5) == 0x6)
        n = 2, c = lead & 0x1F, nLeast = 0x80;
    else if ((lead >> 4) == 0xE)
        n = 3, c = lead & 0x0F, nLeast = 0x800;
    else if ((lead >> 3) == 0x1E)
        n = 4, c = lead & 0x07, nLeast = 0x10000;
    else
        return 0;
    if (bytes.size() - i < n)
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[i + k]);
        if ((next >> 6) != 0x2)
            return 0;
        c = (c << 6) | (next & 0x3F);
    }
    if (c < nLeast || c > kLastCodePoint || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *pnBytes = n;
    return c;
}

}  // namespace

std::wstring Utf16FromUtf8(const std::string& bytes)
{
    std::wstring units;
    units.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        size_t n = 0;
        const unsigned long c = DecodeAt(bytes, i, &n);
        if (n == 0) {
            units += static_cast<wchar_t>(kByteStandIns + static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            units += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<wchar_t>(c);
        }
        i += n;
    }
    return units;
}

std::string Utf8FromUtf16(const std::wstring& units)
{
    std::string bytes;
    bytes.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const wchar_t unit = units[i];
        const auto code = static_cast<unsigned long>(unit);
        if (IsHighSurrogate(unit) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            const auto low = static_cast<unsigned long>(units[++i]);
            AppendUtf8(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00), &bytes);
        } else if (code >= kByteStandIns + 0x80 && code <= kByteStandIns + 0xFF) {
            bytes += static_cast<char>(code - kByteStandIns);
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit) || code > kLastCodePoint) {
            AppendUtf8(kReplacement, &bytes);
        } else {
            // A code point past U+FFFF in one wchar_t (a wide literal, where
            // wchar_t is 32-bit) is written as it is.
            AppendUtf8(code, &bytes);
        }
    }
    return bytes;
}

}  // namespace picture_library
