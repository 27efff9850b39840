#include "pictures/gif_frames.h"

#include <algorithm>

#include "pictures/animation_timeline.h"
#include "pictures/gif_blocks.h"
#include "pictures/gif_lzw.h"

namespace pictures {

namespace {

// The walker's frames, as the reader keeps them, and the first loop count.
class FrameCollector : public GifVisitor {
public:
    bool OnScreen(const GifScreen& screen) override
    {
        m_screen = screen;
        m_bScreen = true;
        return true;
    }
    bool OnLoopCount(unsigned nLoops) override
    {
        if (m_nLoopCount == kNoLoopCount)
            m_nLoopCount = static_cast<int>(nLoops);
        return true;
    }
    // Collected here and not in OnFrame, so a frame whose data is cut off does not enter the list.
    bool OnFrameData(const GifFrame& frame) override
    {
        m_frames.push_back(frame);
        return true;
    }

    bool m_bScreen = false;
    GifScreen m_screen;
    int m_nLoopCount = kNoLoopCount;
    std::vector<GifFrame> m_frames;
};

}  // namespace

bool GifFrameReader::IsAnimation(const std::uint8_t* pData, std::size_t nBytes)
{
    GifFrameReader reader;
    return reader.Walk(pData, nBytes);
}

PlayCheck CheckPlay(const std::uint8_t* pData, std::size_t nBytes)
{
    GifFrameReader reader;
    if (!reader.Open(pData, nBytes)) {
        // The frames stay listed after Open fails over the screen, so their number still tells a
        // still, which is no problem, from an animation.
        const bool bAnimated = reader.FrameCount() >= 2;
        return bAnimated && !reader.ScreenWithinBound() ? PlayCheck{PlayProblem::ScreenTooLarge, 0} : PlayCheck{};
    }
    for (std::size_t n = 0; n < reader.FrameCount(); ++n) {
        FrameImage image;
        // Asked before Decode, which refuses such a frame too but with the same false as for
        // damaged data.
        if (!reader.FitsTheScreen(n))
            return {PlayProblem::FrameTooLarge, n};
        if (!reader.Decode(n, image))
            return {PlayProblem::FrameDamaged, n};
    }
    // Reached only when every listed frame decodes, so a bad frame is reported ahead of a cut-off
    // end.
    return reader.Whole() ? PlayCheck{} : PlayCheck{PlayProblem::CutOff, reader.FrameCount()};
}

PlaySummary SummarisePlay(const std::uint8_t* pData, std::size_t nBytes)
{
    GifFrameReader reader;
    // The result is not needed: frames are listed even when the screen is past the bound, so such
    // a picture is still counted and timed.
    reader.Open(pData, nBytes);
    PlaySummary summary;
    summary.nFrames = reader.FrameCount();
    if (summary.nFrames >= 2) {
        for (const int ms : reader.DelaysMs())
            summary.nPlayMs += ms;
    }
    return summary;
}

bool GifFrameReader::FitsTheScreen(std::size_t nFrame) const
{
    const Frame& frame = m_frames[nFrame];
    // Compares pixel counts, not sides: a 200 by 50 frame fits a 100 by 100 screen, as both have
    // 10000 pixels. The caller keeps nFrame below FrameCount().
    return static_cast<std::size_t>(frame.width) * frame.height <=
           static_cast<std::size_t>(m_nScreenWidth) * m_nScreenHeight;
}

bool GifFrameReader::ScreenWithinBound() const
{
    return m_nScreenWidth > 0 && m_nScreenHeight > 0 && m_nScreenWidth <= kMaxAnimatedScreen &&
           m_nScreenHeight <= kMaxAnimatedScreen;
}

bool GifFrameReader::Open(const std::uint8_t* pData, std::size_t nBytes)
{
    if (!Walk(pData, nBytes))
        return false;
    Prove();
    return true;
}

void GifFrameReader::Prove()
{
    std::size_t nBudget = kMaxProvenPixels;
    m_nProven = 0;
    for (const Frame& frame : m_frames) {
        const std::size_t nPixels = static_cast<std::size_t>(frame.width) * frame.height;
        if (frame.nTableColours == 0 || nPixels > m_indices.size() || nPixels > nBudget)
            return;
        const LzwOutcome outcome = DecodeGifLzw(frame.nMinCodeSize, m_pData + frame.nDataAt, frame.nDataBytes, nPixels,
                                                nullptr, static_cast<unsigned>(frame.nTableColours));
        if (outcome.damage != LzwDamage::None)
            return;
        nBudget -= nPixels;
        ++m_nProven;
    }
}

bool GifFrameReader::Walk(const std::uint8_t* pData, std::size_t nBytes)
{
    m_pData = pData;
    m_nBytes = nBytes;
    m_frames.clear();
    m_nProven = 0;
    m_nLoopCount = kNoLoopCount;
    m_bWhole = false;
    m_nScreenWidth = 0;
    m_nScreenHeight = 0;
    if (pData == nullptr)
        return false;
    // Walked whatever the screen, so that the frames can be counted.
    FrameCollector collector;
    m_bWhole = WalkGif(pData, nBytes, collector) == GifWalk::Trailer;
    if (!collector.m_bScreen)
        return false;
    m_nScreenWidth = static_cast<int>(collector.m_screen.width);
    m_nScreenHeight = static_cast<int>(collector.m_screen.height);
    m_nLoopCount = collector.m_nLoopCount;
    for (const GifFrame& walked : collector.m_frames) {
        Frame frame;
        frame.left = static_cast<int>(walked.left);
        frame.top = static_cast<int>(walked.top);
        frame.width = static_cast<int>(walked.width);
        frame.height = static_cast<int>(walked.height);
        frame.interlaced = walked.interlaced;
        const bool bLocal = walked.colourTableEntries != 0;
        frame.nTableAt = bLocal ? walked.colourTableAt : collector.m_screen.colourTableAt;
        frame.nTableColours = bLocal ? walked.colourTableEntries : collector.m_screen.colourTableEntries;
        frame.transparentIndex = walked.transparent ? static_cast<int>(walked.transparentIndex) : kNoTransparency;
        frame.disposal = DisposalFromMethod(walked.disposal);
        frame.delayHundredths = static_cast<int>(walked.delay);
        frame.nMinCodeSize = walked.codeSize;
        frame.nDataAt = walked.dataAt;
        frame.nDataBytes = walked.dataEnd - walked.dataAt;
        m_frames.push_back(frame);
    }
    if (m_frames.size() < 2 || !ScreenWithinBound())
        return false;
    const std::size_t nScreenPixels = static_cast<std::size_t>(m_nScreenWidth) * m_nScreenHeight;
    std::size_t nLargest = 0;
    for (const Frame& frame : m_frames) {
        const std::size_t nPixels = static_cast<std::size_t>(frame.width) * frame.height;
        if (nPixels <= nScreenPixels)
            nLargest = std::max(nLargest, nPixels);
    }
    m_indices.assign(nLargest, 0);
    m_colours.assign(256, 0);
    return true;
}

std::vector<int> GifFrameReader::DelaysMs() const
{
    std::vector<int> delays;
    delays.reserve(m_frames.size());
    for (const Frame& frame : m_frames)
        delays.push_back(PlayedDelayMs(frame.delayHundredths));
    return delays;
}

bool GifFrameReader::Decode(std::size_t nFrame, FrameImage& image)
{
    if (nFrame >= m_nProven)
        return false;
    const Frame& frame = m_frames[nFrame];
    const std::size_t nPixels = static_cast<std::size_t>(frame.width) * frame.height;
    const LzwOutcome outcome = DecodeGifLzw(frame.nMinCodeSize, m_pData + frame.nDataAt, frame.nDataBytes, nPixels,
                                            m_indices.data(), static_cast<unsigned>(frame.nTableColours));
    if (outcome.damage != LzwDamage::None)
        return false;
    const std::uint8_t* pTable = m_pData + frame.nTableAt;
    for (std::size_t i = 0; i < frame.nTableColours; ++i)
        m_colours[i] =
            (std::uint32_t{pTable[3 * i]} << 16) | (std::uint32_t{pTable[3 * i + 1]} << 8) | pTable[3 * i + 2];

    image.left = frame.left;
    image.top = frame.top;
    image.width = frame.width;
    image.height = frame.height;
    image.interlaced = frame.interlaced;
    image.indices = m_indices.data();
    image.colours = m_colours.data();
    image.nColours = frame.nTableColours;
    image.transparentIndex = frame.transparentIndex;
    image.disposal = frame.disposal;
    return true;
}

}  // namespace pictures
