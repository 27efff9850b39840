#pragma once
// The GIF that the platform's decoder is given: rebuilt from the blocks of
// the first frame that the walk found and the LZW check proved, and nothing
// else. Comments, application and plain-text extensions, further frames
// and whatever follows the frame's end code never reach the decoder, which
// reads such data far more slowly than the walk does.

#include <cstddef>

#include "pictures/gif_blocks.h"
#include "pictures/gif_lzw.h"

namespace pictures {

enum class GifProof {
    Proven,         // the stream can be written
    NoColourTable,  // the frame has neither a local nor a global table
    ImageData,      // its LZW data is damaged: see LzwOutcome
};

struct CanonicalGif {
    GifProof proof = GifProof::ImageData;
    LzwOutcome lzw;
    size_t nBytes = 0;  // the stream's size, when proven
};

// Proves a frame that the walk found in pData (that it has a colour table,
// and its LZW data, verified without decoding a pixel, its indices all
// within that table) and sizes its stream.
CanonicalGif PlanCanonicalGif(const unsigned char* pData, const GifScreen& screen, const GifFrame& frame);

// Writes the planned stream, plan.nBytes of it, to pOut.
void WriteCanonicalGif(const unsigned char* pData, const GifScreen& screen, const GifFrame& frame,
                       const CanonicalGif& plan, unsigned char* pOut);

}  // namespace pictures
