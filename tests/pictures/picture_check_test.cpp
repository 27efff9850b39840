// The checks made on picture data before the system's decoder sees it: the
// declared sizes against the bound, and the block structure to its end.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/picture_check.h"
#include "tests/pictures/fixture_files.h"
#include "tests/pictures/guarded_bytes.h"
#include "tests/support/gif_bytes.h"

namespace {

using pictures::CheckPictureData;
using pictures::kMaxPictureBytes;
using pictures::PictureRefusal;
using pictures_test::GuardedBytes;
using pictures_test::ReadFixture;
using test_support::GifFrame;
using test_support::MakeGif;

// Turns the reason into a narrow string, so that a failed comparison prints words instead of a
// number. Each wide character is cut to one char, which keeps the text intact only while it is
// ASCII.
std::string Refusal(PictureRefusal refusal)
{
    const std::wstring text = pictures::DescribePictureRefusal(refusal);
    return std::string(text.begin(), text.end());
}

// The check over a copy that ends at a no-access page.
PictureRefusal CheckGuarded(const std::string& bytes)
{
    // The copy lives until the check returns, so a read past the end faults inside the check.
    const GuardedBytes guarded(bytes);
    return CheckPictureData(guarded.Data(), guarded.Size());
}

// subBlocks goes in as it stands, length bytes and closing empty block included, so a row can pass
// a broken chain. The search for the frame's 0x2C starts behind the 13 bytes of header and screen
// descriptor and the 6 of a two-colour table, where the same byte could be a size or a colour. The
// GIF needs a frame, or the last substr throws.
std::string WithExtension(const std::string& gif, const std::string& subBlocks)
{
    // A comment extension before the first frame.
    const size_t nFirstFrame = gif.find('\x2C', 13 + 6);
    return gif.substr(0, nFirstFrame) + "\x21\xFE" + subBlocks + gif.substr(nFirstFrame);
}

// All frames have the same size and lie at the origin, so their number and size alone decide what
// they add up to.
std::vector<GifFrame> Frames(unsigned nCount, unsigned nWidth, unsigned nHeight)
{
    return std::vector<GifFrame>(nCount, GifFrame{0, 0, nWidth, nHeight});
}

// The chunks are in the right order with their lengths, but the checksums are zero and the image
// data is filler. That is enough here, because the format is refused by its kind.
std::string Png(unsigned long nWidth, unsigned long nHeight, bool bEnd)
{
    // PNG numbers have their most significant byte first, the reverse of the BMP helper below.
    auto dword = [](unsigned long v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::string png = "\x89PNG\r\n\x1A\n";
    png += dword(13) + "IHDR" + dword(nWidth) + dword(nHeight) + std::string("\x08\x02\0\0\0", 5) + dword(0);
    png += dword(2) + "IDAT" + "xx" + dword(0);
    if (bEnd)
        png += dword(0) + "IEND" + dword(0);
    return png;
}

// A file header of 14 bytes and an info header of 40, then zeroed pixels at offset 54. nPixelBytes
// is independent of the declared size, so a row can ask for too few. Three pixels of 24 bits are 9
// bytes, padded to 12 a row, so 3 x 2 needs 24 bytes.
std::string Bmp(long nWidth, long nHeight, unsigned nBitCount, size_t nPixelBytes)
{
    auto dword = [](unsigned long v) {
        return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    };
    std::string bmp = "BM" + dword(54 + nPixelBytes) + dword(0) + dword(54);
    // A negative height becomes its two's complement, which is how a BMP marks rows stored from
    // the top down.
    bmp += dword(40) + dword(static_cast<unsigned long>(nWidth)) + dword(static_cast<unsigned long>(nHeight));
    // One plane and the bit count, then six zero fields, among them the compression and the image
    // size that the RLE rows change.
    bmp += std::string{1, 0, static_cast<char>(nBitCount), 0} + dword(0) + dword(0) + dword(0) + dword(0) + dword(0) +
           dword(0);
    return bmp + std::string(nPixelBytes, '\0');
}

// A BMP with the 12-byte core header: 16-bit width and height, planes,
// bit count, and no compression field.
std::string CoreBmp(unsigned nWidth, unsigned nHeight, unsigned nBitCount, size_t nPixelBytes)
{
    auto word = [](unsigned v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
    const size_t nPixelsAt = 14 + 12;
    std::string bmp = "BM" + word(static_cast<unsigned>(nPixelsAt + nPixelBytes)) + word(0) + word(0) + word(0) +
                      word(static_cast<unsigned>(nPixelsAt)) + word(0);
    bmp += word(12) + word(0) + word(nWidth) + word(nHeight) + word(1) + word(nBitCount);
    return bmp + std::string(nPixelBytes, '\0');
}

TEST(PictureCheck, DeclaredSizesAndStructureDecide)
{
    const std::string tiny = test_support::MakeTinyGif();
    constexpr auto kSide = static_cast<unsigned>(pictures::kMaxPictureSide);
    struct Case {
        const char* name;
        std::string bytes;
        PictureRefusal expected;
    };
    // columns: name, the data, what the check says
    const Case cases[] = {
        {"tiny_gif", tiny, PictureRefusal::None},
        {"gif87a", "GIF87a" + tiny.substr(6), PictureRefusal::None},
        {"gif_at_the_bound", MakeGif(kSide, kSide, Frames(1, kSide, kSide)), PictureRefusal::None},
        {"gif_with_extension", WithExtension(tiny, std::string("\x03" "abc\x00", 5)), PictureRefusal::None},
        {"gif_bytes_after_trailer", tiny + "junk", PictureRefusal::None},
        {"empty", "", PictureRefusal::Empty},
        {"screen_width_past_bound", MakeGif(kSide + 1, 1, Frames(1, 1, 1)), PictureRefusal::TooLarge},
        {"screen_30000_square", MakeGif(30000, 30000, Frames(1, 1, 1)), PictureRefusal::TooLarge},
        {"frame_past_bound", MakeGif(1, 1, Frames(1, 1, kSide + 1)), PictureRefusal::TooLarge},
        {"frame_reaching_past_bound", MakeGif(1, 1, {{kSide - 96, 0, 97, 1}}), PictureRefusal::TooLarge},
        {"frames_past_pixel_budget", MakeGif(kSide, kSide, Frames(2, kSide, kSide)), PictureRefusal::TooLarge},
        {"frames_at_pixel_budget", MakeGif(kSide, kSide, Frames(4, kSide, kSide / 4)), PictureRefusal::None},
        {"frames_past_count", MakeGif(1, 1, Frames(1025, 1, 1)), PictureRefusal::TooManyFrames},
        {"frames_at_count", MakeGif(1, 1, Frames(1024, 1, 1)), PictureRefusal::None},
        {"no_trailer", MakeGif(1, 1, Frames(1, 1, 1), false), PictureRefusal::Truncated},
        {"header_only", tiny.substr(0, 6), PictureRefusal::Truncated},
        {"cut_in_colour_table", tiny.substr(0, 15), PictureRefusal::Truncated},
        {"cut_in_image_data", tiny.substr(0, tiny.size() - 3), PictureRefusal::Truncated},
        {"extension_cut", WithExtension(tiny, "\x40" "abc"), PictureRefusal::Truncated},
        {"no_frame", MakeGif(1, 1, {}), PictureRefusal::Malformed},
        // The first frame, the one decoded, is proven: its colour table, its LZW data.
        {"no_colour_table", [&] {
             std::string bytes = MakeGif(1, 1, Frames(1, 1, 1));
             bytes[10] = 0;  // no global table
             return bytes.substr(0, 13) + bytes.substr(19);
         }(), PictureRefusal::NoColourTable},
        {"local_table_only", [&] {
             std::string bytes = MakeGif(1, 1, Frames(1, 1, 1));
             const std::string table = bytes.substr(13, 6);
             bytes[10] = 0;
             bytes = bytes.substr(0, 13) + bytes.substr(19);
             bytes[13 + 9] = '\x80';  // a local table of two entries
             return bytes.substr(0, 13 + 10) + table + bytes.substr(13 + 10);
         }(), PictureRefusal::None},
        {"image_data_short_of_its_pixels", [&] {
             std::string bytes = MakeGif(2, 2, Frames(1, 1, 1));
             bytes[13 + 6 + 5] = 2;  // the frame declares 2 x 1, its data holds one pixel
             return bytes;
         }(), PictureRefusal::DamagedImageData},
        {"image_data_past_its_pixels", [&] {
             std::string bytes = tiny;
             bytes[bytes.find("\x02\x02\x44") + 3] = '\x00';  // indexes 0, 0, ...: more than one pixel
             return bytes;
         }(), PictureRefusal::DamagedImageData},
        {"later_frame_damaged_is_not_decoded", [&] {
             std::string bytes = MakeGif(1, 1, Frames(2, 1, 1));
             bytes[bytes.rfind("\x02\x02\x44") + 3] = '\x00';
             return bytes;
         }(), PictureRefusal::None},
        {"unknown_block", tiny.substr(0, tiny.size() - 1) + "\x99\x3B", PictureRefusal::Malformed},
        {"code_size_12", [&] {
             std::string bytes = tiny;
             bytes[bytes.find("\x02\x02\x44")] = 12;
             return bytes;
         }(), PictureRefusal::Malformed},
        // The platform's loader on Windows reads no PNG: refused whatever it holds.
        {"png", Png(24, 24, true), PictureRefusal::UnknownFormat},
        {"png_past_bound", Png(kSide + 1, 1, true), PictureRefusal::UnknownFormat},
        {"png_without_end", Png(24, 24, false), PictureRefusal::UnknownFormat},
        {"png_zero_width", Png(0, 24, true), PictureRefusal::UnknownFormat},
        {"png_height_0", Png(24, 0, true), PictureRefusal::UnknownFormat},
        {"bmp", Bmp(3, 2, 24, 2 * 12), PictureRefusal::None},
        {"bmp_top_down", Bmp(3, -2, 24, 2 * 12), PictureRefusal::None},
        {"bmp_rows_cut", Bmp(3, 2, 24, 2 * 12 - 1), PictureRefusal::Truncated},
        {"bmp_past_bound", Bmp(30000, 1, 24, 0), PictureRefusal::TooLarge},
        {"bmp_bit_count_7", Bmp(3, 2, 7, 24), PictureRefusal::Malformed},
        {"bmp_top_down_rows_cut", Bmp(3, -2, 24, 2 * 12 - 1), PictureRefusal::Truncated},
        {"bmp_rle8_without_its_size", [] {
             std::string bytes = Bmp(3, 2, 8, 16);
             bytes[14 + 16] = 1;  // BI_RLE8, image size 0
             return bytes;
         }(), PictureRefusal::Malformed},
        {"bmp_rle8_with_its_size", [] {
             std::string bytes = Bmp(3, 2, 8, 16);
             bytes[14 + 16] = 1;
             bytes[14 + 20] = 16;
             return bytes;
         }(), PictureRefusal::None},
        {"bmp_pixels_inside_the_header", [] {
             std::string bytes = Bmp(3, 2, 24, 2 * 12 + 8);
             bytes[10] = 50;  // inside the 54 bytes of headers
             return bytes;
         }(), PictureRefusal::Truncated},
        // A header size that wraps round to a small one in 32 bits.
        {"bmp_header_size_near_4_gib", [] {
             std::string bytes = Bmp(3, 2, 24, 2 * 12).substr(0, 20);
             bytes[14] = '\xF5';
             bytes[15] = bytes[16] = bytes[17] = '\xFF';
             return bytes;
         }(), PictureRefusal::Truncated},
        // The core header: its 16-bit sizes read as such, its rows bounded alike.
        {"bmp_core", CoreBmp(5, 3, 24, 3 * 16), PictureRefusal::None},
        {"bmp_core_rows_cut", CoreBmp(5, 3, 24, 3 * 16 - 1), PictureRefusal::Truncated},
        {"bmp_core_width_past_bound", CoreBmp(kSide + 1, 3, 24, 3 * 3076), PictureRefusal::TooLarge},
        {"bmp_core_height_past_bound", CoreBmp(1, kSide + 1, 24, (kSide + 1) * 4), PictureRefusal::TooLarge},
        {"bmp_core_bit_count_7", CoreBmp(5, 3, 7, 3 * 16), PictureRefusal::Malformed},
        {"bmp_core_width_0", CoreBmp(0, 3, 24, 0), PictureRefusal::Malformed},
        {"bmp_core_cut_in_its_header", CoreBmp(5, 3, 24, 3 * 16).substr(0, 14 + 11), PictureRefusal::Truncated},
        {"bmp_header_size_13", [] {
             std::string bytes = CoreBmp(5, 3, 24, 3 * 16);
             bytes[14] = 13;
             return bytes;
         }(), PictureRefusal::Malformed},
        {"jpeg", "\xFF\xD8\xFF\xE0" + std::string(64, '\0'), PictureRefusal::UnknownFormat},
        {"icon", std::string("\0\0\1\0\1\0", 6) + std::string(64, '\0'), PictureRefusal::UnknownFormat},
        {"placeable_metafile", "\xD7\xCD\xC6\x9A" + std::string(64, '\0'), PictureRefusal::UnknownFormat},
        {"text", "hello", PictureRefusal::UnknownFormat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Refusal(CheckGuarded(c.bytes)), Refusal(c.expected)) << c.name;
    }
}

TEST(PictureCheck, MoreThanTheByteBoundIsRefusedUnread)
{
    // The data is never touched: a size alone decides.
    const std::string tiny = test_support::MakeTinyGif();
    // The buffer is far smaller than the size given, so a check that read before comparing sizes
    // could run off its end.
    EXPECT_EQ(CheckPictureData(tiny.data(), kMaxPictureBytes + 1), PictureRefusal::TooManyBytes);
    // The bounds are pinned as plain numbers because the rows above take the side from the
    // constant and would follow a change unnoticed.
    EXPECT_EQ(kMaxPictureBytes, 64u << 20);
    EXPECT_EQ(pictures::kMaxPictureSide, 1024u);
    EXPECT_EQ(pictures::kMaxPicturePixels, 1024u * 1024u);
    // A null pointer counts as Empty even with a size, so it must be tested before the first byte
    // is read.
    EXPECT_EQ(CheckPictureData(nullptr, 10), PictureRefusal::Empty);
}

// A picture added here must end with its last needed byte. Bytes after a GIF's trailer are
// accepted, so a file with such a tail would have a shorter prefix that passes.
TEST(PictureCheck, RealPicturesPassAndEveryCutOffPrefixIsRefused)
{
    for (const char* pszFile : {"gifs/red_3x5.gif", "gifs/framed_40x20.gif", "gifs/framed_600x300.gif",
                                "animations/three_strokes_16x16.gif", "formats/framed_24x24.bmp",
                                "debian/tai-ku.gif", "debian/logoLarge.gif", "debian/CMakeLogo.gif",
                                "debian/world2.gif"}) {
        const std::string picture = ReadFixture(pszFile);
        // A fixture that could not be read stops the test here under its own name, instead of
        // showing up as a refused picture.
        ASSERT_FALSE(picture.empty()) << pszFile;
        EXPECT_EQ(CheckGuarded(picture), PictureRefusal::None) << pszFile;
        // Each length gets its own guarded copy, so the loop also proves that no cut makes the
        // check read too far. Length 0 is left to the Empty row.
        for (size_t n = 1; n < picture.size(); ++n) {
            // ASSERT ends the test at the first prefix that passes, which spares a failure for
            // each of thousands of lengths.
            ASSERT_NE(CheckGuarded(picture.substr(0, n)), PictureRefusal::None) << pszFile << " cut to " << n;
        }
    }
}

TEST(PictureCheck, RealGifsFromDebianPackagesPass)
{
    // Every one of them: the checks hold for what encoders really write.
    const char* const kGifs[] = {
        "logo64", "logo100", "logoLarge", "logoMed", "pwrdLogo75", "pwrdLogo100", "pwrdLogo150", "pwrdLogo175",
        "pwrdLogo200", "tai-ku", "CMakeLogo", "back", "bomb", "c", "down", "folder", "folder.open", "left", "up",
        "world2",
    };
    for (const char* pszName : kGifs) {
        const std::string gif = ReadFixture(std::string("debian/") + pszName + ".gif");
        ASSERT_FALSE(gif.empty()) << pszName;
        // Compared as text, so a refused file is reported with its reason next to its name.
        EXPECT_EQ(Refusal(CheckGuarded(gif)), Refusal(PictureRefusal::None)) << pszName;
    }
    // A PNG is refused, though it is whole.
    EXPECT_EQ(CheckGuarded(ReadFixture("formats/framed_24x24.png")), PictureRefusal::UnknownFormat);
}

}  // namespace
