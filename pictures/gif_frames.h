#pragma once
// The frames of an animated GIF, found by a walk of its blocks and decoded
// one at a time for the compositor, so that an animation holds one frame's
// colour indices, never all of them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/animation_timeline.h"
#include "pictures/frame_compositor.h"
#include "pictures/picture_check.h"

namespace pictures {

// Logical screens wider or higher than this show their first frame only, as
// a still picture does: the pane is a few hundred pixels wide, so a larger
// screen shows only its centre, and its canvases would hold 3 x 4 MiB.
constexpr int kMaxAnimatedScreen = 1024;
// The proof's budget: pixels of all frames verified together. The LZW check
// reads at most about two codes a pixel, so this bounds the work of a
// picture's proof, and then of each loop of its play, whatever its data
// holds: as many pixels as the picture checks allow in all its frames.
constexpr std::size_t kMaxProvenPixels = kMaxPicturePixels;

// Whether a picture would play to its end in the pane, and if not, why: the
// builder's check refuses what would not.
enum class PlayProblem {
    None,            // it plays every frame, or it is a still
    ScreenTooLarge,  // frames past the first never show: the screen is past kMaxAnimatedScreen
    FrameDamaged,    // nFrame's image data does not decode: the animation ends before it
    FrameTooLarge,   // nFrame has more pixels than the screen: the animation ends before it
    CutOff,          // the blocks end, damaged or cut off, after nFrame frames
};
struct PlayCheck {
    PlayProblem problem = PlayProblem::None;
    std::size_t nFrame = 0;
};
PlayCheck CheckPlay(const std::uint8_t* pData, std::size_t nBytes);

// A picture's frames and how long one play of them lasts, as the pane plays
// them; 0 frames for data that is no GIF.
struct PlaySummary {
    std::size_t nFrames = 0;
    long long nPlayMs = 0;
};
PlaySummary SummarisePlay(const std::uint8_t* pData, std::size_t nBytes);

class GifFrameReader {
public:
    // Whether the data is a GIF whose walk finds at least two frames and
    // whose logical screen is within the bound: the pictures that play.
    static bool IsAnimation(const std::uint8_t* pData, std::size_t nBytes);

    // Walks the data (WalkGif), which must outlive the reader, and proves
    // every frame's image data before the first one shows, so that no frame
    // costs more when due than its pixels. The frames end at the first block
    // that does not hold together. False when fewer than two are found, or
    // the screen is past the bound.
    bool Open(const std::uint8_t* pData, std::size_t nBytes);
    // Frames before the first one that Decode refuses: damaged or flooded
    // image data, an index past its table, no table, too many pixels, or
    // past the proof's budget. The animation ends on the one before it.
    std::size_t ProvenCount() const { return m_nProven; }

    int ScreenWidth() const { return m_nScreenWidth; }
    int ScreenHeight() const { return m_nScreenHeight; }
    std::size_t FrameCount() const { return m_frames.size(); }
    // The loop count of the first looping application extension, or
    // kNoLoopCount.
    int LoopCount() const { return m_nLoopCount; }
    // Each frame's delay as it plays (PlayedDelayMs).
    std::vector<int> DelaysMs() const;

    // Decodes frame n; the image's indices and colours stay valid until the
    // next call. False for a frame the proof refused (ProvenCount), whose
    // data is then not read again. Never allocates.
    bool Decode(std::size_t nFrame, FrameImage& image);
    // Whether the walk reached the trailer; else the frames end where the
    // blocks stopped holding together.
    bool Whole() const { return m_bWhole; }
    // Whether frame n could be decoded at all, by its size (Decode also
    // needs its data whole).
    bool FitsTheScreen(std::size_t nFrame) const;
    // Whether the logical screen is within kMaxAnimatedScreen.
    bool ScreenWithinBound() const;

private:
    // The walk alone: the frames, the screen, the loop count.
    bool Walk(const std::uint8_t* pData, std::size_t nBytes);
    // Each frame's data verified in order, within kMaxProvenPixels in all.
    void Prove();

    struct Frame {
        int left = 0, top = 0, width = 0, height = 0;
        bool interlaced = false;
        std::size_t nTableAt = 0, nTableColours = 0;  // the local table, else the global one; 0: none
        int transparentIndex = kNoTransparency;
        Disposal disposal = Disposal::None;
        int delayHundredths = 0;
        unsigned nMinCodeSize = 0;
        std::size_t nDataAt = 0, nDataBytes = 0;  // the sub-blocks after the code size, through the empty one
    };

    const std::uint8_t* m_pData = nullptr;
    std::size_t m_nBytes = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    int m_nLoopCount = kNoLoopCount;
    bool m_bWhole = false;
    std::vector<Frame> m_frames;
    std::size_t m_nProven = 0;
    std::vector<std::uint8_t> m_indices;  // one frame's, at most a screen's pixels
    std::vector<std::uint32_t> m_colours;
};

}  // namespace pictures
