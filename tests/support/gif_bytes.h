#pragma once
// GIF data made byte by byte: what a picture declares (its logical screen,
// its frames) apart from what it holds. A frame within the bounds holds
// whole LZW data, every pixel index 0; a larger one holds the codes of a
// single pixel whatever size it declares, which is what a hostile file does.

#include <string>
#include <vector>

namespace test_support {

struct GifFrame {
    unsigned left, top, width, height;
};

// A GIF89a with a two-colour global table (black, white), the frames in
// order, and the trailer when bTrailer.
std::string MakeGif(unsigned nScreenWidth, unsigned nScreenHeight, const std::vector<GifFrame>& frames,
                    bool bTrailer = true);

// A 1x1 picture: its screen and one frame of that size.
std::string MakeTinyGif();

// A GIF of one frame whose blocks are whole but whose LZW data is not
// (index 0 again and again, never the end code): the checks refuse it
// before any decode.
std::string MakeGifWithDamagedData(unsigned nWidth, unsigned nHeight);

}  // namespace test_support
