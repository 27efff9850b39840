#pragma once
// The block structure of GIF data (87a and 89a), walked from the signature
// to the trailer without decoding anything: the logical screen, every
// extension, and every frame with the graphic control that applies to it.
// The picture checks, the tools and the pane's animation all read GIF data
// through this walker, so they agree on where a picture ends.

#include <cstddef>

namespace pictures {

// The signatures of the format's two versions, kGifSignatureBytes each.
constexpr size_t kGifSignatureBytes = 6;
constexpr char kGif87aSignature[] = "GIF87a";
constexpr char kGif89aSignature[] = "GIF89a";

// Either signature at the start of the data.
bool HasGifSignature(const void* pData, size_t nBytes);

struct GifScreen {
    unsigned width = 0;
    unsigned height = 0;
    unsigned colourTableEntries = 0;  // of the global table; 0: none
    size_t colourTableAt = 0;         // its offset in the data
    unsigned backgroundIndex = 0;
};

// How a frame leaves the canvas before the next one is drawn (the graphic
// control's disposal method; 4 to 7 are undefined and kept as read).
enum GifDisposal : unsigned {
    kGifDisposalUnspecified = 0,
    kGifDisposalKeep = 1,
    kGifDisposalRestoreBackground = 2,
    kGifDisposalRestorePrevious = 3,
};

struct GifFrame {
    size_t number = 0;  // 0 for the first frame
    unsigned left = 0;
    unsigned top = 0;
    unsigned width = 0;
    unsigned height = 0;
    bool interlaced = false;
    unsigned colourTableEntries = 0;  // of the local table; 0: none
    size_t colourTableAt = 0;

    // From the graphic control extension that precedes the frame, if any.
    bool hasGraphicControl = false;
    unsigned delay = 0;  // in hundredths of a second, as stored
    unsigned disposal = kGifDisposalUnspecified;
    bool transparent = false;
    unsigned transparentIndex = 0;

    // Known once the frame's data has been walked (GifVisitor::OnFrameData).
    unsigned codeSize = 0;  // the LZW minimum code size, 1 to 8
    size_t dataAt = 0;      // the first sub-block's length byte
    size_t dataEnd = 0;     // just past the empty sub-block that ends the data
};

struct GifExtension {
    unsigned label = 0;    // 0xF9 graphic control, 0xFE comment, 0xFF application, 0x01 plain text
    size_t at = 0;         // offset of its introducer, 0x21
    size_t end = 0;        // just past its empty sub-block
    size_t subBlocks = 0;  // data sub-blocks, the empty one not counted
};

// What the walk meets, in data order. Every call may return false to stop
// the walk there.
class GifVisitor {
public:
    virtual bool OnScreen(const GifScreen&) { return true; }
    virtual bool OnExtension(const GifExtension&) { return true; }
    // An application extension that sets the loop count (0: forever).
    virtual bool OnLoopCount(unsigned) { return true; }
    // A frame as its descriptor declares it, before its colour table and
    // data are read: a bound on its size can stop the walk here.
    virtual bool OnFrame(const GifFrame&) { return true; }
    // The same frame once its colour table and data are whole.
    virtual bool OnFrameData(const GifFrame&) { return true; }

protected:
    ~GifVisitor() = default;
};

enum class GifWalk {
    Trailer,    // reached the trailer, 0x3B; bytes after it are not read
    Stopped,    // the visitor stopped it
    NotGif,     // no GIF signature
    Truncated,  // the data ends inside a block
    Malformed,  // an unknown block, or an LZW code size outside 1 to 8
};

// *pnEnd, when given, is the offset just past the trailer, or where the
// walk stopped.
GifWalk WalkGif(const void* pData, size_t nBytes, GifVisitor& visitor, size_t* pnEnd = nullptr);

}  // namespace pictures
