#pragma once
// Decoding pictures the way the plug-in does, to learn which of them it
// will show. The system's decoder takes a few milliseconds a picture, so the
// pictures are shared out among threads.

#include <cstddef>
#include <vector>

#include "tools/picture_library/progress.h"

namespace picture_library {

struct PictureBytes {
    const void* pData;
    size_t nBytes;
};

// Whether the plug-in's decode makes a bitmap of the data. Only for data
// that has passed CheckPictureData: the decoder itself is not bounded.
bool DecodesToBitmap(const PictureBytes& picture);

// DecodesToBitmap of each picture, in parallel; progress counts each one.
std::vector<bool> DecodeEach(const std::vector<PictureBytes>& pictures, ProgressLine* pProgress);

}  // namespace picture_library
