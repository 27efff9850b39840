#include "tests/support/gif_bytes.h"

#include "pictures/picture_check.h"
#include "tests/pictures/lzw_codes.h"

namespace test_support {

namespace {

void AppendWord(std::string& bytes, unsigned value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::string MakeGif(unsigned nScreenWidth, unsigned nScreenHeight, const std::vector<GifFrame>& frames, bool bTrailer)
{
    std::string bytes = "GIF89a";
    AppendWord(bytes, nScreenWidth);
    AppendWord(bytes, nScreenHeight);
    bytes += '\x80';  // a global table of two entries
    bytes += '\0';    // background colour index
    bytes += '\0';    // aspect ratio
    bytes += std::string("\0\0\0\xFF\xFF\xFF", 6);
    for (const GifFrame& frame : frames) {
        bytes += '\x2C';
        AppendWord(bytes, frame.left);
        AppendWord(bytes, frame.top);
        AppendWord(bytes, frame.width);
        AppendWord(bytes, frame.height);
        bytes += '\0';  // no local table, not interlaced
        bytes += '\x02';  // code size 2: clear 4, end of information 5
        const unsigned long long nPixels = 1ULL * frame.width * frame.height;
        if (nPixels <= 1 || frame.width > pictures::kMaxPictureSide || frame.height > pictures::kMaxPictureSide) {
            // Clear, index 0, end of information, in three bits each.
            bytes += std::string("\x02\x44\x01\x00", 4);
            continue;
        }
        std::vector<unsigned> codes(static_cast<size_t>(nPixels) + 2, 0);
        codes.front() = 4;
        codes.back() = 5;
        bytes += pictures_test::PackLzwCodes(2, codes);
    }
    if (bTrailer)
        bytes += '\x3B';
    return bytes;
}

std::string MakeTinyGif()
{
    return MakeGif(1, 1, {{0, 0, 1, 1}});
}

std::string MakeGifWithDamagedData(unsigned nWidth, unsigned nHeight)
{
    const std::string whole = MakeGif(nWidth, nHeight, {{0, 0, nWidth, nHeight}});
    const size_t nDataAt = 13 + 6 + 10 + 1;  // screen, table, descriptor, code size
    return whole.substr(0, nDataAt) + std::string("\x02\x00\x00\x00", 4) + "\x3B";
}

}  // namespace test_support
