// The description preparation over random code page 936 texts of CR, LF,
// spaces, Latin letters and CJK characters, against a reference model that
// converts token by token and indents after every CR LF pair.

#include "app/text_preparation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

constexpr std::uint32_t kSeed = 936;

struct Token {
    const char* gbk;     // code page 936 bytes
    const wchar_t* utf16;
};

// columns: code page 936 bytes, UTF-16
const Token kTokens[] = {
    {"\r", L"\r"},
    {"\n", L"\n"},
    {" ", L" "},
    {"a", L"a"},
    {"Z", L"Z"},
    {"\xD3\xC0", L"\u6C38"},  // 永
    {"\xD6\xD0", L"\u4E2D"},  // 中
    {"\xCE\xC4", L"\u6587"},  // 文
    {"\xD2\xBB", L"\u4E00"},  // 一
    {"\xB9\xFA", L"\u56FD"},  // 国
    {"\xA1\xA1", L"\u3000"},  // ideographic space
    {"\x81\x40", L"\u4E02"},  // beyond GB 2312: GBK's first extension
};

// Weights that make CR, LF and CR LF runs common.
const int kWeights[] = {6, 6, 3, 2, 1, 2, 2, 1, 1, 1, 1, 1};

struct Sample {
    std::string gbk;
    std::wstring expected;
};

// The reference: two spaces, then every token's text, and two more spaces
// after each LF that directly follows a CR.
Sample RandomSample(std::mt19937& rng, size_t nTokens)
{
    std::discrete_distribution<size_t> pick(std::begin(kWeights), std::end(kWeights));
    Sample sample;
    sample.expected = L"  ";
    bool afterCr = false;
    for (size_t i = 0; i < nTokens; ++i) {
        const Token& token = kTokens[pick(rng)];
        sample.gbk += token.gbk;
        sample.expected += token.utf16;
        const std::wstring text = token.utf16;
        if (text == L"\n" && afterCr)
            sample.expected += L"  ";
        afterCr = text == L"\r";
    }
    return sample;
}

std::string Hex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < bytes.size() && i < 64; ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        text += kDigits[b >> 4];
        text += kDigits[b & 15];
        text += ' ';
    }
    return bytes.size() > 64 ? text + "..." : text;
}

// The first place where two texts differ, for a readable failure.
std::string FirstDifference(const std::wstring& actual, const std::wstring& expected)
{
    size_t i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return "first difference at unit " + std::to_string(i) + " of " + std::to_string(actual.size()) + " / " +
           std::to_string(expected.size());
}

TEST(RandomDescription, EveryCrLfLineIsIndentedAndNothingElseChanges)
{
    std::mt19937 rng(kSeed);
    std::uniform_int_distribution<size_t> shortLength(0, 40);
    for (int round = 0; round < 3000; ++round) {
        const Sample sample = RandomSample(rng, shortLength(rng));
        const std::wstring actual(PrepareDescriptionText(sample.gbk.c_str()));
        ASSERT_EQ(actual, sample.expected) << "round " << round << " (seed " << kSeed << "), bytes "
                                           << Hex(sample.gbk) << "; " << FirstDifference(actual, sample.expected);
    }
}

TEST(RandomDescription, LongTextsAreConvertedWhole)
{
    // Past the 4095 code units of a fixed conversion buffer, and far past it.
    std::mt19937 rng(kSeed + 1);
    for (size_t nTokens : {size_t{4094}, size_t{4095}, size_t{4096}, size_t{9000}, size_t{60000}}) {
        const Sample sample = RandomSample(rng, nTokens);
        const std::wstring actual(PrepareDescriptionText(sample.gbk.c_str()));
        ASSERT_EQ(actual.size(), sample.expected.size()) << nTokens << " tokens";
        ASSERT_TRUE(actual == sample.expected) << nTokens << " tokens; " << FirstDifference(actual, sample.expected);
    }
}

}  // namespace
