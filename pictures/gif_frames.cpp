#include "pictures/gif_frames.h"

#include <algorithm>
#include <cstring>

#include "pictures/animation_timeline.h"
#include "pictures/gif_lzw.h"

namespace pictures {

namespace {

constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kScreenBytes = 7;
constexpr std::size_t kDescriptorBytes = 9;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImage = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kControlLabel = 0xF9;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kTransparencyFlag = 0x01;

unsigned Word(const std::uint8_t* p)
{
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

// Reads forward through the data; every read is checked against its end.
class Cursor {
public:
    Cursor(const std::uint8_t* pData, std::size_t nBytes) : m_pData(pData), m_nBytes(nBytes) {}

    std::size_t At() const { return m_at; }
    bool Has(std::size_t n) const { return n <= m_nBytes - m_at; }
    const std::uint8_t* Take(std::size_t n)
    {
        if (!Has(n))
            return nullptr;
        const std::uint8_t* p = m_pData + m_at;
        m_at += n;
        return p;
    }
    // Past a run of sub-blocks and the empty block that ends it.
    bool SkipSubBlocks()
    {
        for (;;) {
            const std::uint8_t* pLength = Take(1);
            if (pLength == nullptr)
                return false;
            if (*pLength == 0)
                return true;
            if (Take(*pLength) == nullptr)
                return false;
        }
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nBytes;
    std::size_t m_at = 0;
};

std::size_t TableColours(std::uint8_t packed)
{
    return (packed & kTableFlag) != 0 ? std::size_t{2} << (packed & 7) : 0;
}

bool ScreenWithinBound(const std::uint8_t* pData, std::size_t nBytes)
{
    if (nBytes < kHeaderBytes + kScreenBytes ||
        (std::memcmp(pData, "GIF87a", kHeaderBytes) != 0 && std::memcmp(pData, "GIF89a", kHeaderBytes) != 0))
        return false;
    const unsigned width = Word(pData + kHeaderBytes);
    const unsigned height = Word(pData + kHeaderBytes + 2);
    return width > 0 && height > 0 && width <= kMaxAnimatedScreen && height <= kMaxAnimatedScreen;
}

}  // namespace

bool GifFrameReader::IsAnimation(const std::uint8_t* pData, std::size_t nBytes)
{
    GifFrameReader reader;
    return reader.Open(pData, nBytes);
}

PlayCheck CheckPlay(const std::uint8_t* pData, std::size_t nBytes)
{
    GifFrameReader reader;
    if (!reader.Open(pData, nBytes)) {
        const bool bAnimated = reader.FrameCount() >= 2;
        return bAnimated && !ScreenWithinBound(pData, nBytes) ? PlayCheck{PlayProblem::ScreenTooLarge, 0} : PlayCheck{};
    }
    for (std::size_t n = 0; n < reader.FrameCount(); ++n) {
        FrameImage image;
        if (!reader.FitsTheScreen(n))
            return {PlayProblem::FrameTooLarge, n};
        if (!reader.Decode(n, image))
            return {PlayProblem::FrameDamaged, n};
    }
    return reader.Whole() ? PlayCheck{} : PlayCheck{PlayProblem::CutOff, reader.FrameCount()};
}

PlaySummary SummarisePlay(const std::uint8_t* pData, std::size_t nBytes)
{
    GifFrameReader reader;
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
    return static_cast<std::size_t>(frame.width) * frame.height <=
           static_cast<std::size_t>(m_nScreenWidth) * m_nScreenHeight;
}

bool GifFrameReader::Open(const std::uint8_t* pData, std::size_t nBytes)
{
    m_pData = pData;
    m_nBytes = nBytes;
    m_frames.clear();
    m_nLoopCount = kNoLoopCount;
    m_bWhole = false;
    if (pData == nullptr || nBytes < kHeaderBytes + kScreenBytes ||
        (std::memcmp(pData, "GIF87a", kHeaderBytes) != 0 && std::memcmp(pData, "GIF89a", kHeaderBytes) != 0))
        return false;
    m_nScreenWidth = static_cast<int>(Word(pData + kHeaderBytes));
    m_nScreenHeight = static_cast<int>(Word(pData + kHeaderBytes + 2));
    // Walked whatever the screen, so that the frames can be counted.
    m_bWhole = Walk();
    if (m_frames.size() < 2 || !ScreenWithinBound(pData, nBytes))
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

bool GifFrameReader::Walk()
{
    Cursor cursor(m_pData, m_nBytes);
    cursor.Take(kHeaderBytes);
    const std::uint8_t* pScreen = cursor.Take(kScreenBytes);
    const std::size_t nGlobalColours = TableColours(pScreen[4]);
    const std::size_t nGlobalAt = cursor.At();
    if (cursor.Take(3 * nGlobalColours) == nullptr)
        return false;

    Frame pending;  // what the last control extension said of the next frame
    for (;;) {
        const std::uint8_t* pIntroducer = cursor.Take(1);
        if (pIntroducer == nullptr || *pIntroducer == kTrailer)
            return pIntroducer != nullptr;
        if (*pIntroducer == kExtension) {
            const std::uint8_t* pLabel = cursor.Take(1);
            if (pLabel == nullptr)
                return false;
            const std::size_t nBlockAt = cursor.At();
            if (*pLabel == kControlLabel && cursor.Has(6) && m_pData[nBlockAt] == 4) {
                const std::uint8_t* p = m_pData + nBlockAt + 1;
                pending.disposal = DisposalFromPacked(p[0]);
                pending.delayHundredths = static_cast<int>(Word(p + 1));
                pending.transparentIndex = (p[0] & kTransparencyFlag) != 0 ? p[3] : kNoTransparency;
            }
            if (*pLabel == kApplicationLabel && m_nLoopCount == kNoLoopCount && cursor.Has(17) &&
                m_pData[nBlockAt] == 11 &&
                (std::memcmp(m_pData + nBlockAt + 1, "NETSCAPE2.0", 11) == 0 ||
                 std::memcmp(m_pData + nBlockAt + 1, "ANIMEXTS1.0", 11) == 0) &&
                m_pData[nBlockAt + 12] >= 3 && (m_pData[nBlockAt + 13] & 7) == 1)
                m_nLoopCount = static_cast<int>(Word(m_pData + nBlockAt + 14));
            if (!cursor.SkipSubBlocks())
                return false;
            continue;
        }
        if (*pIntroducer != kImage)
            return false;
        const std::uint8_t* pDescriptor = cursor.Take(kDescriptorBytes);
        if (pDescriptor == nullptr)
            return false;
        Frame frame = pending;
        pending = Frame{};
        frame.left = static_cast<int>(Word(pDescriptor));
        frame.top = static_cast<int>(Word(pDescriptor + 2));
        frame.width = static_cast<int>(Word(pDescriptor + 4));
        frame.height = static_cast<int>(Word(pDescriptor + 6));
        frame.interlaced = (pDescriptor[8] & kInterlaceFlag) != 0;
        const std::size_t nLocalColours = TableColours(pDescriptor[8]);
        frame.nTableAt = nLocalColours != 0 ? cursor.At() : nGlobalAt;
        frame.nTableColours = nLocalColours != 0 ? nLocalColours : nGlobalColours;
        if (nLocalColours != 0 && cursor.Take(3 * nLocalColours) == nullptr)
            return false;
        const std::uint8_t* pCodeSize = cursor.Take(1);
        if (pCodeSize == nullptr)
            return false;
        frame.nMinCodeSize = *pCodeSize;
        frame.nDataAt = cursor.At();
        if (!cursor.SkipSubBlocks())
            return false;
        frame.nDataBytes = cursor.At() - frame.nDataAt;
        m_frames.push_back(frame);
    }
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
    if (nFrame >= m_frames.size())
        return false;
    const Frame& frame = m_frames[nFrame];
    const std::size_t nPixels = static_cast<std::size_t>(frame.width) * frame.height;
    if (frame.nTableColours == 0 || nPixels > m_indices.size())
        return false;
    const LzwOutcome outcome =
        DecodeGifLzw(frame.nMinCodeSize, m_pData + frame.nDataAt, frame.nDataBytes, nPixels, m_indices.data());
    if (outcome.damage != LzwDamage::None)
        return false;
    const std::uint8_t* pTable = m_pData + frame.nTableAt;
    for (std::size_t i = 0; i < frame.nTableColours; ++i)
        m_colours[i] = (std::uint32_t{pTable[3 * i]} << 16) | (std::uint32_t{pTable[3 * i + 1]} << 8) | pTable[3 * i + 2];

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
