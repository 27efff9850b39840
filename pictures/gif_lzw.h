#pragma once
// The LZW image data of one GIF frame, decoded or only verified. The
// platform's decoder allocates the frame it is told of and keeps memory from
// every decode that fails, so a frame's data is proven whole here first: its
// codes in range, every index within the frame's colour table, exactly the
// pixels the frame declares, then the end code, with no more work than the
// pixels ask for.

#include <cstddef>

namespace pictures {

enum class LzwDamage {
    None,            // the end code after exactly the declared pixels
    CodeSize,        // a minimum code size outside 1-8
    CodeOutOfRange,  // a code the table does not hold yet, or a string first
    TooManyPixels,   // more pixels than the frame declares before the end code
    TooFewPixels,    // the end code before all the declared pixels
    NoEndCode,       // the data ends without the end code
    IndexPastTable,  // an index the colour table has no colour for
    ClearFlood,      // more clear codes than pixels decoded so far, plus one
};

// Colour tables of a frame hold at most this many entries: with it, every
// index of an 8-bit code size is in range.
constexpr unsigned kMaxGifColours = 256;

struct LzwOutcome {
    LzwDamage damage = LzwDamage::None;
    // Bytes of the sub-blocks up to the end of the one that holds the end
    // code (without the empty block that ends them): all that a decoder
    // needs of them. Data sub-blocks after it are never read.
    size_t nDataBytes = 0;
};

// Decodes the image data of a frame of nPixels pixels: nMinCodeSize is the
// byte before the data, pSubBlocks/nBytes the data sub-blocks that follow it
// (length-prefixed, normally ended by an empty block; reading never passes
// nBytes). With pPixels, which holds nPixels bytes, the colour indexes are
// written in the order the data holds them (interlaced rows stay
// interlaced); with null it only verifies, at the same cost less the writes.
// nColours is the size of the colour table that applies: an index at or past
// it is damage, since the platform's decoder paints such a pixel from memory
// the picture never described. A clear code empties the table and gives no
// pixel, so no encoder needs two in a row; allowing one a pixel bounds the
// codes read to about twice the pixels, however long the data.
LzwOutcome DecodeGifLzw(unsigned nMinCodeSize, const unsigned char* pSubBlocks, size_t nBytes, size_t nPixels,
                        unsigned char* pPixels, unsigned nColours = kMaxGifColours);

}  // namespace pictures
