#include "pictures/canonical_gif.h"

#include <cstring>

namespace pictures {

namespace {

constexpr size_t kScreenBytes = 7;
constexpr size_t kControlBytes = 8;
constexpr size_t kDescriptorBytes = 10;

// Does no bounds check: the buffer must hold plan.nBytes, so any change to what is written needs
// the same change in the plan's sum.
class StreamWriter {
public:
    explicit StreamWriter(unsigned char* pOut) : m_p(pOut) {}

    void Byte(unsigned nValue) { *m_p++ = static_cast<unsigned char>(nValue); }
    void Word(unsigned nValue)
    {
        Byte(nValue & 0xFF);
        Byte((nValue >> 8) & 0xFF);
    }
    void Bytes(const void* pData, size_t nBytes)
    {
        if (nBytes != 0)
            std::memcpy(m_p, pData, nBytes);
        m_p += nBytes;
    }

private:
    unsigned char* m_p;
};

// The packed field's table bits for a table of this many entries (2 to
// 256, a power of two), 0 for none.
unsigned TableBits(unsigned nEntries)
{
    if (nEntries == 0)
        return 0;
    unsigned nSize = 0;
    // Finds the exponent with 2 << nSize equal to the count: 2 entries give 0x80, 256 give 0x87.
    while ((2u << nSize) < nEntries)
        ++nSize;
    return 0x80 | nSize;
}

}  // namespace

CanonicalGif PlanCanonicalGif(const unsigned char* pData, const GifScreen& screen, const GifFrame& frame)
{
    CanonicalGif plan;
    // Decoders differ on what a frame without a colour table shows (one
    // dereferences the missing table), and no encoder writes one: refused.
    if (screen.colourTableEntries == 0 && frame.colourTableEntries == 0) {
        plan.proof = GifProof::NoColourTable;
        return plan;
    }
    const size_t nPixels = static_cast<size_t>(frame.width) * frame.height;
    const unsigned nColours = frame.colourTableEntries != 0 ? frame.colourTableEntries : screen.colourTableEntries;
    plan.lzw =
        DecodeGifLzw(frame.codeSize, pData + frame.dataAt, frame.dataEnd - frame.dataAt, nPixels, nullptr, nColours);
    if (plan.lzw.damage != LzwDamage::None)
        return plan;
    plan.proof = GifProof::Proven;
    plan.nBytes = kGifSignatureBytes + kScreenBytes + 3 * size_t{screen.colourTableEntries} +
                  (frame.hasGraphicControl ? kControlBytes : 0) + kDescriptorBytes +
                  3 * size_t{frame.colourTableEntries} + 1 + plan.lzw.nDataBytes + 1 + 1;
    return plan;
}

void WriteCanonicalGif(const unsigned char* pData, const GifScreen& screen, const GifFrame& frame,
                       const CanonicalGif& plan, unsigned char* pOut)
{
    StreamWriter out(pOut);
    out.Bytes(kGif89aSignature, kGifSignatureBytes);
    out.Word(screen.width);
    out.Word(screen.height);
    const unsigned nScreenTable = TableBits(screen.colourTableEntries);
    // A 256-entry table gives 0x87 | 0x70 = 0xF7.
    out.Byte(nScreenTable | ((nScreenTable & 7) << 4));  // colour resolution: the table's
    out.Byte(screen.backgroundIndex);
    out.Byte(0);  // no aspect ratio
    out.Bytes(pData + screen.colourTableAt, 3 * size_t{screen.colourTableEntries});
    if (frame.hasGraphicControl) {
        // These three bytes and the five below make up kControlBytes.
        out.Bytes("\x21\xF9\x04", 3);
        // Disposal 2 with transparency gives 2 << 2 | 1 = 9.
        out.Byte(((frame.disposal & 7) << 2) | (frame.transparent ? 1 : 0));
        out.Word(frame.delay);
        out.Byte(frame.transparentIndex);
        out.Byte(0);
    }
    out.Byte(0x2C);
    out.Word(frame.left);
    out.Word(frame.top);
    out.Word(frame.width);
    out.Word(frame.height);
    out.Byte(TableBits(frame.colourTableEntries) | (frame.interlaced ? 0x40 : 0));
    out.Bytes(pData + frame.colourTableAt, 3 * size_t{frame.colourTableEntries});
    out.Byte(frame.codeSize);
    out.Bytes(pData + frame.dataAt, plan.lzw.nDataBytes);
    out.Byte(0);     // the empty sub-block
    out.Byte(0x3B);  // the trailer
}

}  // namespace pictures
