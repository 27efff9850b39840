#include "pictures/canonical_gif.h"

#include <cstring>

namespace pictures {

namespace {

constexpr size_t kHeaderBytes = 6;
constexpr size_t kScreenBytes = 7;
constexpr size_t kControlBytes = 8;
constexpr size_t kDescriptorBytes = 10;

class StreamWriter {
public:
    explicit StreamWriter(unsigned char* pOut) : m_p(pOut) {}

    void Byte(unsigned nValue) { *m_p++ = static_cast<unsigned char>(nValue); }
    void Word(unsigned nValue)
    {
        Byte(nValue & 0xFF);
        Byte((nValue >> 8) & 0xFF);
    }
    void Bytes(const unsigned char* pData, size_t nBytes)
    {
        if (nBytes != 0)
            std::memcpy(m_p, pData, nBytes);
        m_p += nBytes;
    }

private:
    unsigned char* m_p;
};

}  // namespace

CanonicalGif PlanCanonicalGif(const unsigned char* pData, const GifFrameParts& parts)
{
    CanonicalGif plan;
    // Decoders differ on what a frame without a colour table shows (one
    // dereferences the missing table), and no encoder writes one: refused.
    if (parts.nGlobalTableBytes == 0 && parts.nLocalTableBytes == 0) {
        plan.proof = GifProof::NoColourTable;
        return plan;
    }
    const size_t nPixels = static_cast<size_t>(parts.nWidth) * parts.nHeight;
    plan.lzw = DecodeGifLzw(parts.nMinCodeSize, pData + parts.nImageDataAt, parts.nImageDataBytes, nPixels, nullptr);
    if (plan.lzw.damage != LzwDamage::None) {
        plan.proof = GifProof::ImageData;
        return plan;
    }
    plan.proof = GifProof::Proven;
    plan.nBytes = kHeaderBytes + kScreenBytes + parts.nGlobalTableBytes + (parts.bControl ? kControlBytes : 0) +
                  kDescriptorBytes + parts.nLocalTableBytes + 1 + plan.lzw.nDataBytes + 1 + 1;
    return plan;
}

void WriteCanonicalGif(const unsigned char* pData, const GifFrameParts& parts, const CanonicalGif& plan,
                       unsigned char* pOut)
{
    StreamWriter out(pOut);
    out.Bytes(reinterpret_cast<const unsigned char*>("GIF89a"), kHeaderBytes);
    out.Word(parts.nScreenWidth);
    out.Word(parts.nScreenHeight);
    out.Byte(parts.nScreenPacked);
    out.Byte(parts.nBackground);
    out.Byte(0);  // no aspect ratio
    out.Bytes(pData + parts.nGlobalTableAt, parts.nGlobalTableBytes);
    if (parts.bControl) {
        out.Bytes(reinterpret_cast<const unsigned char*>("\x21\xF9\x04"), 3);
        out.Byte(parts.nControlPacked);
        out.Word(parts.nDelay);
        out.Byte(parts.nTransparent);
        out.Byte(0);
    }
    out.Byte(0x2C);
    out.Word(parts.nLeft);
    out.Word(parts.nTop);
    out.Word(parts.nWidth);
    out.Word(parts.nHeight);
    out.Byte(parts.nFramePacked);
    out.Bytes(pData + parts.nLocalTableAt, parts.nLocalTableBytes);
    out.Byte(parts.nMinCodeSize);
    out.Bytes(pData + parts.nImageDataAt, plan.lzw.nDataBytes);
    out.Byte(0);     // the empty sub-block
    out.Byte(0x3B);  // the trailer
}

}  // namespace pictures
