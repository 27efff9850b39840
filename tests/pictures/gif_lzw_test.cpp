// The LZW check and decoder of a GIF frame's image data: codes in range,
// exactly the declared pixels, the end code, over data that ends at a
// no-access page.

#include "pictures/gif_lzw.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pictures/guarded_bytes.h"
#include "tests/pictures/lzw_codes.h"

namespace {

using pictures::DecodeGifLzw;
using pictures::LzwDamage;
using pictures_test::GuardedBytes;
using pictures_test::PackLzwCodes;

const char* Name(LzwDamage damage)
{
    switch (damage) {
    case LzwDamage::None:
        return "none";
    case LzwDamage::CodeSize:
        return "code size";
    case LzwDamage::CodeOutOfRange:
        return "code out of range";
    case LzwDamage::TooManyPixels:
        return "too many pixels";
    case LzwDamage::TooFewPixels:
        return "too few pixels";
    case LzwDamage::NoEndCode:
        return "no end code";
    case LzwDamage::IndexPastTable:
        return "index past the table";
    case LzwDamage::ClearFlood:
        return "clear flood";
    }
    return "?";
}

// The codes of a chain that makes each new entry from the one before
// (0, 00, 000, ...) until the table holds its 4,096 entries, then one code
// more that the full table already holds: ends with nothing added.
std::vector<unsigned> ChainFillingTheTable(size_t* pnPixels)
{
    std::vector<unsigned> codes = {4, 0};
    size_t nPixels = 1;
    for (unsigned nCode = 6; nCode < 4096; ++nCode) {
        codes.push_back(nCode);
        nPixels += nCode - 4;  // entry 6 is two pixels long, 7 three, ...
    }
    codes.push_back(4095);
    nPixels += 4095 - 4;
    codes.push_back(5);
    *pnPixels = nPixels;
    return codes;
}

struct Case {
    const char* name;
    unsigned nMinCodeSize;
    std::string data;  // the sub-blocks
    size_t nPixels;
    LzwDamage expected;
    std::string pixels = {};  // decoded, when whole
};

// Minimum code size 2: indexes 0-3, clear 4, end 5, entries from 6.
std::vector<Case> Cases()
{
    size_t nChainPixels = 0;
    const std::vector<unsigned> chain = ChainFillingTheTable(&nChainPixels);
    // columns: name, minimum code size, sub-blocks, declared pixels, damage, pixels
    return {
        {"one_pixel", 2, PackLzwCodes(2, {4, 0, 5}), 1, LzwDamage::None, std::string(1, '\0')},
        {"without_leading_clear", 2, PackLzwCodes(2, {1, 2, 5}), 2, LzwDamage::None, "\1\2"},
        {"entry_made_by_its_own_code", 2, PackLzwCodes(2, {4, 3, 6, 5}), 3, LzwDamage::None, "\3\3\3"},
        {"entry_of_earlier_codes", 2, PackLzwCodes(2, {4, 1, 2, 6, 5}), 4, LzwDamage::None, "\1\2\1\2"},
        {"width_grows_to_four_bits", 2, PackLzwCodes(2, {4, 0, 1, 2, 3, 8, 5}), 6, LzwDamage::None,
         std::string("\0\1\2\3\2\3", 6)},
        {"clear_in_the_middle", 2, PackLzwCodes(2, {4, 1, 4, 2, 5}), 2, LzwDamage::None, "\1\2"},
        {"clear_after_the_last_pixel", 2, PackLzwCodes(2, {4, 1, 4, 5}), 1, LzwDamage::None, "\1"},
        {"codes_across_one_byte_blocks", 2, PackLzwCodes(2, {4, 1, 2, 3, 1, 5}, 1), 4, LzwDamage::None,
         "\1\2\3\1"},
        {"code_size_1", 1, PackLzwCodes(1, {2, 1, 0, 4, 3}), 4, LzwDamage::None, std::string("\1\0\1\0", 4)},
        {"code_size_8", 8, PackLzwCodes(8, {256, 200, 257}), 1, LzwDamage::None, "\xC8"},
        {"table_filled_then_kept", 2, PackLzwCodes(2, chain), nChainPixels, LzwDamage::None},
        {"zero_pixels", 2, PackLzwCodes(2, {4, 5}), 0, LzwDamage::None},
        {"code_size_0", 0, PackLzwCodes(2, {4, 0, 5}), 1, LzwDamage::CodeSize},
        {"code_size_9", 9, PackLzwCodes(2, {4, 0, 5}), 1, LzwDamage::CodeSize},
        {"code_past_the_next_entry", 2, PackLzwCodes(2, {4, 0, 7, 5}), 3, LzwDamage::CodeOutOfRange},
        {"entry_first_after_clear", 2, PackLzwCodes(2, {4, 6, 5}), 2, LzwDamage::CodeOutOfRange},
        {"end_code_first_is_no_pixel", 2, PackLzwCodes(2, {4, 5}), 1, LzwDamage::TooFewPixels},
        {"one_pixel_short", 2, PackLzwCodes(2, {4, 1, 2, 5}), 3, LzwDamage::TooFewPixels},
        {"one_pixel_more", 2, PackLzwCodes(2, {4, 1, 2, 5}), 1, LzwDamage::TooManyPixels},
        {"string_past_the_pixels", 2, PackLzwCodes(2, {4, 3, 6, 5}), 2, LzwDamage::TooManyPixels},
        {"no_end_code", 2, PackLzwCodes(2, {4, 1}), 1, LzwDamage::NoEndCode},
        {"no_empty_block", 2, PackLzwCodes(2, {4, 1}, 255, false), 1, LzwDamage::NoEndCode},
        {"no_data", 2, "", 1, LzwDamage::NoEndCode},
        {"only_the_empty_block", 2, std::string(1, '\0'), 0, LzwDamage::NoEndCode},
        {"block_longer_than_the_data", 2, "\x09" + PackLzwCodes(2, {4, 1, 5}).substr(1), 1, LzwDamage::NoEndCode},
        {"end_code_cut_by_the_data", 2, PackLzwCodes(2, {4, 1, 2, 3, 1, 5}, 255, false).substr(0, 3), 4,
         LzwDamage::NoEndCode},
    };
}

TEST(GifLzw, ChecksCodesPixelsAndTheEndCodeAlike)
{
    for (const Case& c : Cases()) {
        const GuardedBytes data(c.data);
        const pictures::LzwOutcome verified = DecodeGifLzw(c.nMinCodeSize, data.Data(), data.Size(), c.nPixels, nullptr);
        EXPECT_STREQ(Name(verified.damage), Name(c.expected)) << c.name << " (verified)";

        // The decoder says what the check says, and writes no pixel past the
        // frame's, which ends at a no-access page too.
        const GuardedBytes pixels(std::string(c.nPixels, '\x7F'));
        const pictures::LzwOutcome decoded = DecodeGifLzw(
            c.nMinCodeSize, data.Data(), data.Size(), c.nPixels, const_cast<unsigned char*>(pixels.Data()));
        EXPECT_STREQ(Name(decoded.damage), Name(c.expected)) << c.name << " (decoded)";
        EXPECT_EQ(decoded.nDataBytes, verified.nDataBytes) << c.name;
        if (!c.pixels.empty()) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(pixels.Data()), pixels.Size()), c.pixels) << c.name;
        }
    }
}

// An index the colour table has no colour for, and clear codes that give
// no pixels, are damage however whole the codes are otherwise.
TEST(GifLzw, IndicesPastTheTableAndFloodsOfClearCodesAreDamage)
{
    std::vector<unsigned> flood(100000, 4);
    flood.push_back(1);
    flood.push_back(5);
    std::vector<unsigned> floodAfterPixels = {4, 1, 2, 3, 0};
    floodAfterPixels.insert(floodAfterPixels.end(), 50000, 4);
    floodAfterPixels.push_back(5);
    // columns: name, codes (code size 2), declared pixels, table entries, damage
    const struct {
        const char* name;
        std::vector<unsigned> codes;
        size_t nPixels;
        unsigned nColours;
        LzwDamage expected;
    } kRows[] = {
        {"both indices of two colours", {4, 0, 1, 5}, 2, 2, LzwDamage::None},
        {"every index of four colours", {4, 0, 1, 2, 3, 5}, 4, 4, LzwDamage::None},
        {"index 2 of two colours", {4, 0, 2, 5}, 2, 2, LzwDamage::IndexPastTable},
        {"the first code after the clear past the table", {4, 3, 5}, 1, 2, LzwDamage::IndexPastTable},
        {"past the table after an entry", {4, 1, 1, 6, 3, 5}, 5, 3, LzwDamage::IndexPastTable},
        {"a clear code every two indices", {4, 0, 1, 4, 1, 0, 4, 1, 5}, 5, 2, LzwDamage::None},
        {"a clear code after every pixel", {4, 1, 4, 1, 4, 1, 4, 5}, 3, 4, LzwDamage::None},
        {"two clear codes before the first pixel", {4, 4, 1, 5}, 1, 4, LzwDamage::ClearFlood},
        {"three clear codes after one pixel", {4, 1, 4, 4, 4, 1, 5}, 2, 4, LzwDamage::ClearFlood},
        {"100,000 clear codes before a pixel", flood, 1, 4, LzwDamage::ClearFlood},
        {"50,000 clear codes after the pixels", floodAfterPixels, 4, 4, LzwDamage::ClearFlood},
    };
    for (const auto& row : kRows) {
        const GuardedBytes data(PackLzwCodes(2, row.codes));
        const pictures::LzwOutcome verified =
            DecodeGifLzw(2, data.Data(), data.Size(), row.nPixels, nullptr, row.nColours);
        EXPECT_STREQ(Name(verified.damage), Name(row.expected)) << row.name << " (verified)";
        const GuardedBytes pixels(std::string(row.nPixels, '\x7F'));
        const pictures::LzwOutcome decoded = DecodeGifLzw(2, data.Data(), data.Size(), row.nPixels,
                                                          const_cast<unsigned char*>(pixels.Data()), row.nColours);
        EXPECT_STREQ(Name(decoded.damage), Name(row.expected)) << row.name << " (decoded)";
    }
}

TEST(GifLzw, TheDataEndsWithTheBlockThatHoldsTheEndCode)
{
    // columns: codes, bytes a sub-block, the data's own bytes up to the end code's block
    struct Row {
        std::vector<unsigned> codes;
        size_t nBlockBytes;
        size_t nExpected;
    };
    const Row rows[] = {
        {{4, 1, 5}, 255, 1 + 2},            // one block of two bytes
        {{4, 1, 2, 3, 1, 5}, 1, 3 * 2},     // three blocks of one byte
        {{4, 1, 2, 3, 1, 5}, 2, 3 + 1 + 1}, // two bytes, then the last byte alone
    };
    for (const Row& row : rows) {
        const std::string data = PackLzwCodes(2, row.codes, row.nBlockBytes);
        // Junk sub-blocks after the end code are never read.
        const GuardedBytes withJunk(data.substr(0, data.size() - 1) + "\x03junk\x02xx" + std::string(1, '\0'));
        const size_t nPixels = row.codes.size() - 2;
        const pictures::LzwOutcome outcome = DecodeGifLzw(2, withJunk.Data(), withJunk.Size(), nPixels, nullptr);
        EXPECT_STREQ(Name(outcome.damage), "none");
        EXPECT_EQ(outcome.nDataBytes, row.nExpected) << row.codes.size() << " codes in blocks of " << row.nBlockBytes;
    }
}

TEST(GifLzw, EveryCutOffPrefixOfWholeDataIsRefused)
{
    const std::string data = PackLzwCodes(2, {4, 1, 2, 6, 3, 7, 1, 5}, 2);
    ASSERT_STREQ(Name(DecodeGifLzw(2, reinterpret_cast<const unsigned char*>(data.data()), data.size(), 8, nullptr).damage),
                 "none");
    for (size_t n = 0; n + 1 < data.size(); ++n) {
        const GuardedBytes prefix(data.data(), n);
        EXPECT_NE(DecodeGifLzw(2, prefix.Data(), prefix.Size(), 8, nullptr).damage, LzwDamage::None)
            << "cut to " << n;
    }
}

}  // namespace
