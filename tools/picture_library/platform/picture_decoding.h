#pragma once
// Decoding pictures to learn which of them the plug-in will show. The
// decode takes a few milliseconds a picture, so the pictures are shared out
// among threads; the decoder used is the system's imaging component, into
// memory only: it makes no bitmap and no device context, so no thread of the
// tools touches the display (several threads drawing through the system's
// display connection at once can bring the process down under Wine). Only
// the Windows program has it (picture_decoding.cpp); the native one has no
// decoder, and passes none where a PictureDecoder is asked for.

#include <cstddef>
#include <vector>

#include "tools/picture_library/support/progress.h"
#include "tools/picture_library/support/tool_failure.h"

namespace picture_library {

struct PictureBytes {
    const void* pData;
    size_t nBytes;
};

// Whether the system's decoder makes a picture of each, every pixel of its
// first frame, in parallel; progress counts each one. Only for data that has
// passed CheckPictureData: the decoder itself is not bounded. Throws
// ToolFailure when the decoder cannot be started: then nothing is known.
std::vector<bool> DecodeEach(const std::vector<PictureBytes>& pictures, ProgressLine* pProgress);

// DecodeEach, or what stands in for it; null: no decoder.
using PictureDecoder = std::vector<bool> (*)(const std::vector<PictureBytes>& pictures, ProgressLine* pProgress);

}  // namespace picture_library
