#pragma once
// What a picture's data declares, checked before the system's decoder sees
// it. The decoder allocates whatever a header asks for, keeps what it
// allocated when a decode fails, and reads cut-off data for as long as it
// likes, all on the host's thread: a picture is decoded only when its size
// is bounded and its block structure is whole.

#include <cstddef>
#include <string>

#include "pictures/canonical_gif.h"
#include "pictures/gif_blocks.h"

namespace pictures {

// Each side of a picture (GIF: its logical screen and the reach of every
// frame), in pixels: five times the pane each way. At 4096 a lookup took
// 0.6 s and a repaint 0.17 s; at this bound they stay under 0.1 s and
// 0.02 s (the benchmark's "bound" section), and a picture shows at most a
// twenty-fifth of itself in the pane anyway.
constexpr unsigned long kMaxPictureSide = 1024;
// Pixels of all frames together: one picture of the largest size.
constexpr unsigned long long kMaxPicturePixels = 1ULL * kMaxPictureSide * kMaxPictureSide;
// Frames of one GIF, whatever their sizes.
constexpr unsigned long kMaxPictureFrames = 1024;
// Bytes of picture data read from a library or a file.
constexpr size_t kMaxPictureBytes = size_t{64} << 20;

enum class PictureRefusal {
    None,              // may be decoded
    Empty,             // no bytes
    TooManyBytes,      // more than kMaxPictureBytes
    UnknownFormat,     // neither GIF nor BMP (PNG, JPEG, icons and metafiles too)
    Truncated,         // the data ends before the picture's own end
    Malformed,         // blocks, chunks or headers that do not fit together
    TooLarge,          // a side above kMaxPictureSide, or too many pixels in all
    TooManyFrames,     // more than kMaxPictureFrames
    NoColourTable,     // a GIF's first frame has neither a local nor a global table
    DamagedImageData,  // a GIF's first frame's LZW data is not whole (pictures/gif_lzw.h)
};

// Reads the declared sizes and walks the structure of GIF data (to its
// trailer, and the first frame's LZW data to its end code) or BMP data
// (header and pixel rows); decodes nothing.
PictureRefusal CheckPictureData(const void* pData, size_t nBytes);

// What the checks proved of picture data, and what the platform's decoder
// is then given: a GIF's first frame rebuilt alone (canonical_gif.h), or a
// BMP's own bytes. The platform's loader on Windows reads no PNG, so PNG is
// refused like any other format.
struct PictureProof {
    PictureRefusal refusal = PictureRefusal::Empty;
    size_t nDecoderBytes = 0;  // when refusal is None
    bool bGif = false;
    GifScreen screen;
    GifFrame frame;
    CanonicalGif gif;
};
PictureProof ProvePictureData(const void* pData, size_t nBytes);

// Writes the proof's nDecoderBytes for the decoder to pOut.
void WriteDecoderData(const void* pData, const PictureProof& proof, void* pOut);

// A short English reason, for the picture-library tools; the bounds are
// given as the constants above say.
std::wstring DescribePictureRefusal(PictureRefusal refusal);

}  // namespace pictures
