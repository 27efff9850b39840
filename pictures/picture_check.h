#pragma once
// What a picture's data declares, checked before the system's decoder sees
// it. The decoder allocates whatever a header asks for, keeps what it
// allocated when a decode fails, and reads cut-off data for as long as it
// likes, all on the host's thread: a picture is decoded only when its size
// is bounded and its block structure is whole.

#include <cstddef>
#include <string>

namespace pictures {

// Each side of a picture (GIF: its logical screen and the reach of every
// frame), in pixels: about twenty times the pane each way.
constexpr unsigned long kMaxPictureSide = 4096;
// Pixels of all frames together: one picture of the largest size.
constexpr unsigned long long kMaxPicturePixels = 1ULL * kMaxPictureSide * kMaxPictureSide;
// Frames of one GIF, whatever their sizes.
constexpr unsigned long kMaxPictureFrames = 1024;
// Bytes of picture data read from a library or a file.
constexpr size_t kMaxPictureBytes = size_t{64} << 20;

enum class PictureRefusal {
    None,           // may be decoded
    Empty,          // no bytes
    TooManyBytes,   // more than kMaxPictureBytes
    UnknownFormat,  // neither GIF, PNG nor BMP (JPEG, icons and metafiles too)
    Truncated,      // the data ends before the picture's own end
    Malformed,      // blocks, chunks or headers that do not fit together
    TooLarge,       // a side above kMaxPictureSide, or too many pixels in all
    TooManyFrames,  // more than kMaxPictureFrames
};

// Reads the declared sizes and walks the structure of GIF (to its trailer),
// PNG (to its IEND chunk) and BMP (header and pixel rows) data; decodes
// nothing.
PictureRefusal CheckPictureData(const void* pData, size_t nBytes);

// A short English reason, for the picture-library tools; the bounds are
// given as the constants above say.
std::wstring DescribePictureRefusal(PictureRefusal refusal);

}  // namespace pictures
