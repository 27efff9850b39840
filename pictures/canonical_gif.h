#pragma once
// The GIF that the platform's decoder is given: rebuilt from the parts of
// the first frame that the block walk found and the LZW check proved, and
// nothing else. Comments, application and plain-text extensions, further
// frames and whatever follows the frame's end code never reach the decoder,
// which reads such data far more slowly than the walk does.

#include <cstddef>
#include <cstdint>

#include "pictures/gif_lzw.h"

namespace pictures {

// Where the first frame's parts lie in the data, and what its control
// extension says; a walk of the block structure fills it in.
struct GifFrameParts {
    unsigned nScreenWidth = 0, nScreenHeight = 0;
    unsigned char nScreenPacked = 0;  // global table flag and size, as the data holds it
    unsigned char nBackground = 0;
    size_t nGlobalTableAt = 0, nGlobalTableBytes = 0;  // 0 bytes: no global table

    bool bControl = false;  // a graphic control extension before the frame
    unsigned char nControlPacked = 0;  // disposal, user input, transparency flag
    unsigned nDelay = 0;               // hundredths of a second
    unsigned char nTransparent = 0;

    unsigned nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0;
    unsigned char nFramePacked = 0;  // local table flag and size, interlace
    size_t nLocalTableAt = 0, nLocalTableBytes = 0;  // 0 bytes: no local table
    unsigned nMinCodeSize = 0;
    size_t nImageDataAt = 0, nImageDataBytes = 0;  // the data sub-blocks after the code size
};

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

// Proves the frame whose parts the walk found in pData (its table, its LZW
// data, which is verified without decoding a pixel) and sizes its stream.
CanonicalGif PlanCanonicalGif(const unsigned char* pData, const GifFrameParts& parts);

// Writes the planned stream, plan.nBytes of it, to pOut.
void WriteCanonicalGif(const unsigned char* pData, const GifFrameParts& parts, const CanonicalGif& plan,
                       unsigned char* pOut);

}  // namespace pictures
