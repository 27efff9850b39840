/*
 * Walks GIF data block by block, reporting the screen, extensions, loop counts and frames to a
 * visitor without decoding pixels. WalkGif checks the signature, then Walk::Run reads the header
 * and hands each block to Extension or Frame until the trailer, a visitor's refusal or an error. A
 * graphic control waits in m_control until the next frame takes it, so the order of blocks
 * matters. Both block methods return false to end the walk and pass the reason back through a
 * pointer.
 */
#include "pictures/gif_blocks.h"

#include <cstring>

#include "pictures/byte_reader.h"

namespace pictures {

namespace {

constexpr unsigned kExtensionIntroducer = 0x21;
constexpr unsigned kImageSeparator = 0x2C;
constexpr unsigned kTrailer = 0x3B;
constexpr unsigned kGraphicControlLabel = 0xF9;
constexpr unsigned kPlainTextLabel = 0x01;
constexpr unsigned kApplicationLabel = 0xFF;
constexpr size_t kScreenDescriptorEnd = 13;  // signature 6, screen descriptor 7

// Entries of the colour table that a packed field declares, 0 for none.
unsigned ColourTableEntries(unsigned nPacked)
{
    // The low three bits n mean 2 to the power n + 1 entries: 0x80 gives 2 and 0x87 gives 256.
    return (nPacked & 0x80) != 0 ? 2u << (nPacked & 7) : 0;
}

// Sub-blocks up to and including the empty one; false when the data ends
// first. *pnBlocks counts the others.
bool SkipSubBlocks(ByteReader& reader, size_t* pnBlocks)
{
    for (;;) {
        unsigned nLength = 0;
        if (!reader.Byte(&nLength))
            return false;
        if (nLength == 0)
            return true;
        if (!reader.Skip(nLength))
            return false;
        // Added to, not reset, so the caller starts the count at zero.
        ++*pnBlocks;
    }
}

struct GraphicControl {
    bool present = false;
    unsigned delay = 0;
    unsigned disposal = kGifDisposalUnspecified;
    bool transparent = false;
    unsigned transparentIndex = 0;
};

// The first sub-block of a graphic control extension: packed fields,
// delay, transparent index. One of another length carries nothing.
GraphicControl ReadGraphicControl(const unsigned char* pFirstBlock)
{
    GraphicControl control;
    // The caller has already walked the whole extension, so a length byte of 4 means that bytes 1
    // to 4 can be read. Any other length returns an empty control, which also replaces one still
    // waiting.
    if (pFirstBlock[0] != 4)
        return control;
    const unsigned nPacked = pFirstBlock[1];
    control.present = true;
    // A packed value of 0x09 gives disposal 2 and, from its lowest bit, a transparent index.
    control.disposal = (nPacked >> 2) & 7;
    control.transparent = (nPacked & 1) != 0;
    // Low byte first: 0x2C then 0x01 is 300 hundredths, or three seconds.
    control.delay = pFirstBlock[2] | (pFirstBlock[3] << 8);
    control.transparentIndex = pFirstBlock[4];
    return control;
}

// An application extension that sets the loop count: an 11-byte
// identifier of either looping application, then a 3-byte sub-block
// with id 1 and the count. The block is known to be whole.
bool ReadLoopCount(const unsigned char* pFirstBlock, size_t nBytes, unsigned* pnLoops)
{
    // The smallest form is 16 bytes: a length byte, 11 of identifier, then length, id and two of
    // count. Testing this first keeps the reads at offsets 12 to 15 inside the extension.
    if (nBytes < 1 + 11 + 4 || pFirstBlock[0] != 11)
        return false;
    if (std::memcmp(pFirstBlock + 1, "NETSCAPE2.0", 11) != 0 && std::memcmp(pFirstBlock + 1, "ANIMEXTS1.0", 11) != 0)
        return false;
    const unsigned char* pData = pFirstBlock + 12;
    // Bytes 3, 1, 5, 0 give a count of 5.
    if (pData[0] != 3 || pData[1] != 1)
        return false;
    *pnLoops = pData[2] | (pData[3] << 8);
    return true;
}

// One pass over the data. The reader's position and the frame number only move forward, so a
// second walk needs a new object. m_pData is kept beside the reader so that an extension's bytes
// can be looked at again by offset after the reader has passed them.
class Walk {
public:
    Walk(const unsigned char* pData, size_t nBytes, GifVisitor& visitor)
        : m_pData(pData), m_reader(pData, nBytes), m_visitor(visitor)
    {
    }

    GifWalk Run()
    {
        GifScreen screen;
        unsigned nPacked = 0;
        // The last byte skipped is the pixel aspect ratio, which brings the reader to
        // kScreenDescriptorEnd, where a global colour table starts.
        if (!m_reader.Skip(6) || !m_reader.LittleEndianWord(&screen.width) ||
            !m_reader.LittleEndianWord(&screen.height) || !m_reader.Byte(&nPacked) ||
            !m_reader.Byte(&screen.backgroundIndex) || !m_reader.Skip(1))
            return GifWalk::Truncated;
        screen.colourTableEntries = ColourTableEntries(nPacked);
        screen.colourTableAt = kScreenDescriptorEnd;
        // Reported before the table is skipped, so the visitor learns the screen even when the
        // data ends inside the table.
        if (!m_visitor.OnScreen(screen))
            return GifWalk::Stopped;
        if (!m_reader.Skip(3 * size_t{screen.colourTableEntries}))
            return GifWalk::Truncated;

        for (;;) {
            // Taken before the introducer is read, so that GifExtension::at is the offset of the
            // 0x21 itself.
            const size_t nAt = m_reader.Position();
            unsigned nIntroducer = 0;
            if (!m_reader.Byte(&nIntroducer))
                return GifWalk::Truncated;
            if (nIntroducer == kTrailer)
                return GifWalk::Trailer;
            // Stop overwrites this before either method returns false, so the starting value is
            // never what Run returns.
            GifWalk end = GifWalk::Trailer;
            if (nIntroducer == kExtensionIntroducer) {
                if (!Extension(nAt, &end))
                    return end;
            } else if (nIntroducer == kImageSeparator) {
                if (!Frame(&end))
                    return end;
            } else {
                return GifWalk::Malformed;
            }
        }
    }

    size_t Position() const { return m_reader.Position(); }

private:
    // Each block: true to go on, else false with how the walk ends.
    bool Extension(size_t nAt, GifWalk* pEnd)
    {
        GifExtension extension;
        extension.at = nAt;
        if (!m_reader.Byte(&extension.label))
            return Stop(GifWalk::Truncated, pEnd);
        const size_t nFirstBlock = m_reader.Position();
        // The extension is walked to its end before its content is read; ReadGraphicControl and
        // ReadLoopCount rely on that, as they read through a bare pointer.
        if (!SkipSubBlocks(m_reader, &extension.subBlocks))
            return Stop(GifWalk::Truncated, pEnd);
        extension.end = m_reader.Position();
        const unsigned char* pFirstBlock = m_pData + nFirstBlock;
        const size_t nBlockBytes = extension.end - nFirstBlock;

        if (extension.label == kGraphicControlLabel)
            m_control = ReadGraphicControl(pFirstBlock);
        else if (extension.label == kPlainTextLabel)
            m_control = GraphicControl();  // it was the control's graphic
        // A looping extension is reported twice: here like any other, then through OnLoopCount.
        if (!m_visitor.OnExtension(extension))
            return Stop(GifWalk::Stopped, pEnd);
        unsigned nLoops = 0;
        if (extension.label == kApplicationLabel && ReadLoopCount(pFirstBlock, nBlockBytes, &nLoops) &&
            !m_visitor.OnLoopCount(nLoops))
            return Stop(GifWalk::Stopped, pEnd);
        return true;
    }

    bool Frame(GifWalk* pEnd)
    {
        GifFrame frame;
        frame.number = m_nFrames++;
        unsigned nPacked = 0;
        if (!m_reader.LittleEndianWord(&frame.left) || !m_reader.LittleEndianWord(&frame.top) ||
            !m_reader.LittleEndianWord(&frame.width) || !m_reader.LittleEndianWord(&frame.height) ||
            !m_reader.Byte(&nPacked))
            return Stop(GifWalk::Truncated, pEnd);
        frame.interlaced = (nPacked & 0x40) != 0;
        frame.colourTableEntries = ColourTableEntries(nPacked);
        // Set even when there is no local table; colourTableEntries tells the two cases apart.
        frame.colourTableAt = m_reader.Position();
        frame.hasGraphicControl = m_control.present;
        frame.delay = m_control.delay;
        frame.disposal = m_control.disposal;
        frame.transparent = m_control.transparent;
        frame.transparentIndex = m_control.transparentIndex;
        m_control = GraphicControl();  // it applies to this frame only
        // At this call codeSize, dataAt and dataEnd are still 0.
        if (!m_visitor.OnFrame(frame))
            return Stop(GifWalk::Stopped, pEnd);

        if (!m_reader.Skip(3 * size_t{frame.colourTableEntries}) || !m_reader.Byte(&frame.codeSize))
            return Stop(GifWalk::Truncated, pEnd);
        if (frame.codeSize < 1 || frame.codeSize > 8)
            return Stop(GifWalk::Malformed, pEnd);
        // Past the code size byte, so the range up to dataEnd holds the sub-blocks with their
        // length bytes.
        frame.dataAt = m_reader.Position();
        size_t nBlocks = 0;
        if (!SkipSubBlocks(m_reader, &nBlocks))
            return Stop(GifWalk::Truncated, pEnd);
        frame.dataEnd = m_reader.Position();
        if (!m_visitor.OnFrameData(frame))
            return Stop(GifWalk::Stopped, pEnd);
        return true;
    }

    // Lets a caller record the ending and return false in one statement.
    static bool Stop(GifWalk end, GifWalk* pEnd)
    {
        *pEnd = end;
        return false;
    }

    const unsigned char* m_pData;
    ByteReader m_reader;
    GifVisitor& m_visitor;
    GraphicControl m_control;
    size_t m_nFrames = 0;
};

}  // namespace

bool HasGifSignature(const void* pData, size_t nBytes)
{
    // The null and length tests come first because memcmp reads six bytes.
    return pData != nullptr && nBytes >= kGifSignatureBytes &&
           (std::memcmp(pData, kGif87aSignature, kGifSignatureBytes) == 0 ||
            std::memcmp(pData, kGif89aSignature, kGifSignatureBytes) == 0);
}

GifWalk WalkGif(const void* pData, size_t nBytes, GifVisitor& visitor, size_t* pnEnd)
{
    // Set before the signature check, so data that is no GIF reports offset 0.
    if (pnEnd != nullptr)
        *pnEnd = 0;
    if (!HasGifSignature(pData, nBytes))
        return GifWalk::NotGif;
    Walk walk(static_cast<const unsigned char*>(pData), nBytes, visitor);
    const GifWalk result = walk.Run();
    if (pnEnd != nullptr)
        *pnEnd = walk.Position();
    return result;
}

}  // namespace pictures
