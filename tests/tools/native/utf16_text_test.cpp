// UTF-8 to UTF-16 units and back, as the native program maps its arguments,
// file names and output: one unit a wchar_t although wchar_t is 32-bit
// here, pairs for characters beyond U+FFFF, and bytes that are no UTF-8
// kept, so that a path comes back to the bytes it was.

#include "tools/picture_library/support/utf16_text.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace {

using picture_library::Utf16FromUtf8;
using picture_library::Utf8FromUtf16;

// Units written out: a wide literal here holds code points, not units.
std::wstring Units(std::initializer_list<unsigned> units)
{
    std::wstring text;
    for (unsigned unit : units)
        text += static_cast<wchar_t>(unit);
    return text;
}

TEST(Utf16Text, Utf8BecomesUnitsAndComesBackTheSame)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring units;
    };
    // columns: name, UTF-8 bytes, the units they are held as
    const Case cases[] = {
        {"ASCII", "/tmp/A.gif", Units({'/', 't', 'm', 'p', '/', 'A', '.', 'g', 'i', 'f'})},
        {"two bytes", "\xC3\xA9", Units({0x00E9})},
        {"three bytes", "\xE6\xB0\xB8.gif", Units({0x6C38, '.', 'g', 'i', 'f'})},
        {"the last of the BMP", "\xEF\xBF\xBF", Units({0xFFFF})},
        {"beyond U+FFFF: a pair", "\xF0\xA0\x80\x80.gif", Units({0xD840, 0xDC00, '.', 'g', 'i', 'f'})},
        {"the last code point", "\xF4\x8F\xBF\xBF", Units({0xDBFF, 0xDFFF})},
        {"a byte that starts nothing", "a\xFF", Units({'a', 0xDCFF})},
        {"a continuation alone", "\x80", Units({0xDC80})},
        {"a sequence cut off", "\xE6\xB0", Units({0xDCE6, 0xDCB0})},
        {"too long a form", "\xC0\xAF", Units({0xDCC0, 0xDCAF})},
        {"a surrogate encoded", "\xED\xA0\x80", Units({0xDCED, 0xDCA0, 0xDC80})},
        {"past U+10FFFF", "\xF4\x90\x80\x80", Units({0xDCF4, 0xDC90, 0xDC80, 0xDC80})},
        {"a pair, then a stray byte", "\xF0\xA0\x80\x80\xBF", Units({0xD840, 0xDC00, 0xDCBF})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf16FromUtf8(c.bytes), c.units);
        EXPECT_EQ(Utf8FromUtf16(c.units), c.bytes);
    }
}

// Units that no UTF-8 stands for are written as the Windows program writes
// them: U+FFFD.
TEST(Utf16Text, LoneSurrogatesAreWrittenAsReplacements)
{
    struct Case {
        const char* name;
        std::wstring units;
        std::string bytes;
    };
    // columns: name, units, UTF-8 written
    const Case cases[] = {
        {"a high one alone", Units({'x', 0xD840}), "x\xEF\xBF\xBD"},
        {"a low one below the stand-ins", Units({0xDC7F}), "\xEF\xBF\xBD"},
        {"a pair the wrong way round", Units({0xDC00, 0xD840}), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a whole code point in one wchar_t", std::wstring(1, static_cast<wchar_t>(0x20000)), "\xF0\xA0\x80\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8FromUtf16(c.units), c.bytes);
    }
}

}  // namespace
