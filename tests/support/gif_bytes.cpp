#include "tests/support/gif_bytes.h"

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
        // Code size 2: clear (4), index 0, end of information (5) in three bits each.
        bytes += std::string("\x02\x02\x44\x01\x00", 5);
    }
    if (bTrailer)
        bytes += '\x3B';
    return bytes;
}

std::string MakeTinyGif()
{
    return MakeGif(1, 1, {{0, 0, 1, 1}});
}

}  // namespace test_support
