// How query prepares the host's character and description texts.

#include "app/text_preparation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CharCase {
    const char* name;
    const wchar_t* input;  // the host's character text (may be null)
    const wchar_t* expected;
};

class CharText : public ::testing::TestWithParam<CharCase> {};

TEST_P(CharText, KeepsFirstCharacterUnlessWhiteSpace)
{
    const CharCase& c = GetParam();
    EXPECT_EQ(std::wstring(PrepareCharText(c.input)), std::wstring(c.expected));
}

// columns: name, host text, m_strChar
INSTANTIATE_TEST_SUITE_P(
    Cases, CharText,
    ::testing::Values(CharCase{"two_ideographs", L"\u6C38\u4E00", L"\u6C38"},
                      CharCase{"leading_space", L" \u6C38", L""}, CharCase{"leading_tab", L"\t\u6C38", L""},
                      CharCase{"leading_nbsp", L"\u00A0\u6C38", L""},
                      CharCase{"leading_ideographic_space", L"\u3000\u6C38", L""},
                      CharCase{"vertical_tab", L"\u000B", L""}, CharCase{"carriage_return", L"\r", L""},
                      // U+0085 is not white space in the class, though Windows calls it space.
                      CharCase{"next_line_is_kept", L"\u0085", L"\u0085"},
                      // Above U+00FF the system's character-type data decides.
                      CharCase{"em_space", L"\u2003x", L""}, CharCase{"line_separator", L"\u2028", L""},
                      CharCase{"non_bmp_gives_the_pair", L"\U00020000\u6C38", L"\U00020000"},
                      CharCase{"last_plane", L"\U0010FFFF", L"\U0010FFFF"},
                      CharCase{"lone_high_surrogate", L"\xD840\u6C38", L"\xD840"},
                      CharCase{"lone_low_surrogate", L"\xDC00\xD840", L"\xDC00"},
                      CharCase{"reversed_pair_is_two_halves", L"\xDC00\xD800", L"\xDC00"},
                      CharCase{"empty", L"", L""}, CharCase{"null", nullptr, L""},
                      CharCase{"latin", L"Ab", L"A"}, CharCase{"zero_width_space_kept", L"\u200B", L"\u200B"}),
    [](const ::testing::TestParamInfo<CharCase>& info) { return std::string(info.param.name); });

struct DescriptionCase {
    const char* name;
    const char* input;  // code page 936 bytes (may be null)
    const wchar_t* expected;
};

class DescriptionText : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionText, ConvertsAndIndentsEveryCrLfLine)
{
    const DescriptionCase& c = GetParam();
    EXPECT_EQ(std::wstring(PrepareDescriptionText(c.input)), std::wstring(c.expected));
}

// columns: name, description bytes, m_strDescription
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptionText,
    ::testing::Values(
        DescriptionCase{"empty", "", L"  "}, DescriptionCase{"null", nullptr, L"  "},
        // "永" is D3 C0 in code page 936.
        DescriptionCase{"gbk_text", "\xD3\xC0", L"  \u6C38"},
        DescriptionCase{"two_lines", "a\r\nb", L"  a\r\n  b"},
        DescriptionCase{"trailing_crlf", "a\r\n", L"  a\r\n  "},
        DescriptionCase{"blank_line_between", "a\r\n\r\nb", L"  a\r\n  \r\n  b"},
        DescriptionCase{"lone_lf_not_indented", "a\nb", L"  a\nb"},
        DescriptionCase{"lone_cr_not_indented", "a\rb", L"  a\rb"},
        DescriptionCase{"lf_cr_pair_is_not_crlf", "a\n\rb", L"  a\n\rb"}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) { return std::string(info.param.name); });

TEST(DescriptionText, InvalidBytesBecomeAReplacementCharacter)
{
    // A lead byte with no trail byte: the system puts its own replacement
    // character there and the text before it stays. (Wine also swallows a
    // following CR as if it were a trail byte, so the byte ends the text.)
    const std::wstring text(PrepareDescriptionText("a\x81"));
    ASSERT_EQ(text.size(), 4u) << "text: " << ::testing::PrintToString(text);
    EXPECT_EQ(text.substr(0, 3), L"  a");
    EXPECT_NE(text[3], L'\0');
}

TEST(DescriptionText, IsConvertedWholeWhateverItsLength)
{
    // 5000 ideographs: past 4095 code units, where a conversion into a
    // buffer of 4096 would cut the text.
    std::string gbk;
    std::wstring expected = L"  ";
    for (int i = 0; i < 5000; ++i) {
        gbk += "\xD3\xC0";
        expected += L'\u6C38';
    }
    EXPECT_EQ(std::wstring(PrepareDescriptionText(gbk.c_str())), expected);
}

}  // namespace
