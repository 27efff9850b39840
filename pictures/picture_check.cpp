/*
 * Decides whether picture data may go to the decoder, and prepares what the decoder gets.
 * ProvePictureData tests the byte count, then sends the data by its signature to ProveGif or
 * CheckBmp; other formats are refused. For a GIF, GifBounds collects the screen, the first frame
 * and running totals during one walk of the blocks, and PlanCanonicalGif then judges that first
 * frame. The resulting proof is what WriteDecoderData works from, so proving must come first.
 */
#include "pictures/picture_check.h"

#include <cstdint>
#include <cstring>

#include "pictures/gif_blocks.h"

namespace pictures {

namespace {

bool StartsWith(const unsigned char* pData, size_t nBytes, const char* pszMagic, size_t nMagic)
{
    return nBytes >= nMagic && std::memcmp(pData, pszMagic, nMagic) == 0;
}

std::uint32_t LittleEndianDword(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}

// Stops the walk at the first declared size past a bound.
class GifBounds final : public GifVisitor {
public:
    PictureRefusal Refusal() const { return m_refusal; }
    unsigned long Frames() const { return m_nFrames; }
    const GifScreen& Screen() const { return m_screen; }
    const GifFrame& FirstFrame() const { return m_first; }

    bool OnScreen(const GifScreen& screen) override
    {
        if (screen.width > kMaxPictureSide || screen.height > kMaxPictureSide)
            return Refuse(PictureRefusal::TooLarge);
        m_screen = screen;
        return true;
    }
    // The first frame is kept because it is the one ProveGif later plans and the decoder receives;
    // further frames count only towards the bounds.
    bool OnFrameData(const GifFrame& frame) override
    {
        if (frame.number == 0)
            m_first = frame;
        return true;
    }
    bool OnFrame(const GifFrame& frame) override
    {
        // A frame may reach past the logical screen; decoders then grow the canvas.
        if (frame.left + frame.width > kMaxPictureSide || frame.top + frame.height > kMaxPictureSide)
            return Refuse(PictureRefusal::TooLarge);
        // Counted before the comparison, so frame 1024 still passes and frame 1025 is refused.
        if (++m_nFrames > kMaxPictureFrames)
            return Refuse(PictureRefusal::TooManyFrames);
        // The total runs over all frames: two of 1024 x 512 reach the bound of 1,048,576 exactly
        // and pass, and one more pixel is refused.
        m_nPixels += static_cast<unsigned long long>(frame.width) * frame.height;
        if (m_nPixels > kMaxPicturePixels)
            return Refuse(PictureRefusal::TooLarge);
        return true;
    }

private:
    // Keeps the reason and returns the false that ends the walk, so a callback can return this
    // call directly. WalkGifBounds fetches the reason once the walk reports Stopped.
    bool Refuse(PictureRefusal refusal)
    {
        m_refusal = refusal;
        return false;
    }

    PictureRefusal m_refusal = PictureRefusal::None;
    GifScreen m_screen;
    GifFrame m_first;
    unsigned long m_nFrames = 0;
    unsigned long long m_nPixels = 0;
};

PictureRefusal WalkGifBounds(const unsigned char* pData, size_t nBytes, GifBounds& bounds)
{
    switch (WalkGif(pData, nBytes, bounds)) {
    case GifWalk::Trailer:
        // A GIF that reaches its trailer without a frame is whole in structure but has nothing to
        // decode. Refusing it here also means ProveGif has a real first frame to plan.
        return bounds.Frames() == 0 ? PictureRefusal::Malformed : PictureRefusal::None;
    case GifWalk::Stopped:
        return bounds.Refusal();
    case GifWalk::Truncated:
        return PictureRefusal::Truncated;
    case GifWalk::NotGif:
    case GifWalk::Malformed:
        break;
    }
    return PictureRefusal::Malformed;
}

// The whole structure and the bounds, then the frame that is decoded: its
// colour table and its LZW data, verified without decoding a pixel.
void ProveGif(const unsigned char* pData, size_t nBytes, PictureProof* pProof)
{
    GifBounds bounds;
    pProof->refusal = WalkGifBounds(pData, nBytes, bounds);
    if (pProof->refusal != PictureRefusal::None)
        return;
    // Set before the image data is judged, so a GIF refused below for its colour table or LZW data
    // still has bGif true, but nDecoderBytes stays 0.
    pProof->bGif = true;
    pProof->screen = bounds.Screen();
    pProof->frame = bounds.FirstFrame();
    pProof->gif = PlanCanonicalGif(pData, pProof->screen, pProof->frame);
    switch (pProof->gif.proof) {
    case GifProof::Proven:
        pProof->nDecoderBytes = pProof->gif.nBytes;
        return;
    case GifProof::NoColourTable:
        pProof->refusal = PictureRefusal::NoColourTable;
        return;
    case GifProof::ImageData:
        break;
    }
    pProof->refusal = PictureRefusal::DamagedImageData;
}

// The BMP compressions whose pixel bytes a header bounds.
enum BmpCompression : std::uint32_t {
    kBmpRgb = 0,
    kBmpRle8 = 1,
    kBmpRle4 = 2,
    kBmpBitFields = 3,
    kBmpAlphaBitFields = 6,
};

PictureRefusal CheckBmp(const unsigned char* pData, size_t nBytes)
{
    // The 14-byte file header and the four bytes that give the size of the header after it.
    if (nBytes < 18)
        return PictureRefusal::Truncated;
    const std::uint32_t nPixelsAt = LittleEndianDword(pData + 10);
    const std::uint32_t nHeaderSize = LittleEndianDword(pData + 14);
    if (nHeaderSize != 12 && nHeaderSize < 40)
        return PictureRefusal::Malformed;
    // Counted in size_t: a declared header size near 4 GiB must not wrap
    // round to a small one.
    const size_t nHeaderEnd = 14 + static_cast<size_t>(nHeaderSize);
    // From here the header's fields can be read without further tests: the 12-byte kind is read up
    // to its byte 11, the longer kinds up to byte 23.
    if (nBytes < nHeaderEnd)
        return PictureRefusal::Truncated;
    const unsigned char* pHeader = pData + 14;

    long long nWidth = 0, nHeight = 0;
    unsigned nBitCount = 0;
    std::uint32_t nCompression = 0, nImageSize = 0;
    // The 12-byte header has unsigned 16-bit sides and no compression field, so nCompression stays
    // 0 and the rows count as uncompressed.
    if (nHeaderSize == 12) {
        nWidth = pHeader[4] | (pHeader[5] << 8);
        nHeight = pHeader[6] | (pHeader[7] << 8);
        nBitCount = pHeader[10] | (pHeader[11] << 8);
    } else {
        // The sides are signed here. They are held in 64 bits so that even the lowest 32-bit
        // height can be negated below.
        nWidth = static_cast<std::int32_t>(LittleEndianDword(pHeader + 4));
        nHeight = static_cast<std::int32_t>(LittleEndianDword(pHeader + 8));
        nBitCount = pHeader[14] | (pHeader[15] << 8);
        nCompression = LittleEndianDword(pHeader + 16);
        nImageSize = LittleEndianDword(pHeader + 20);
    }
    if (nHeight < 0)
        nHeight = -nHeight;  // rows stored top-down
    if (nWidth <= 0 || nHeight == 0)
        return PictureRefusal::Malformed;
    // Bounding the sides before the sizes are multiplied keeps the product small: at most 1024
    // rows of 4096 bytes, or 4 MiB.
    if (nWidth > static_cast<long long>(kMaxPictureSide) || nHeight > static_cast<long long>(kMaxPictureSide))
        return PictureRefusal::TooLarge;
    if (nBitCount != 1 && nBitCount != 4 && nBitCount != 8 && nBitCount != 16 && nBitCount != 24 && nBitCount != 32)
        return PictureRefusal::Malformed;

    unsigned long long nPixelBytes = 0;
    switch (nCompression) {
    case kBmpRgb:
    case kBmpBitFields:
    case kBmpAlphaBitFields:
        // Each row is padded to a multiple of four bytes: 5 pixels of 24 bits are 120 bits, (120 +
        // 31) / 32 gives 4 units, so 16 bytes.
        nPixelBytes = static_cast<unsigned long long>((nWidth * nBitCount + 31) / 32 * 4) * nHeight;
        break;
    case kBmpRle8:
    case kBmpRle4:
        // The length of run-length data does not follow from the sides, so the header must declare
        // it.
        if (nImageSize == 0)
            return PictureRefusal::Malformed;
        nPixelBytes = nImageSize;
        break;
    default:  // JPEG or PNG inside a BMP: not bounded from here
        return PictureRefusal::UnknownFormat;
    }
    // The pixels may not start inside the headers. The sum is made in 64 bits, so a large offset
    // cannot wrap; pixels ending exactly at the last byte pass.
    if (nPixelsAt < nHeaderEnd || nPixelsAt + nPixelBytes > nBytes)
        return PictureRefusal::Truncated;
    return PictureRefusal::None;
}

}  // namespace

// Runs the full proof and keeps only its verdict, so the two functions cannot disagree; it costs
// as much as ProvePictureData.
PictureRefusal CheckPictureData(const void* pData, size_t nBytes)
{
    return ProvePictureData(pData, nBytes).refusal;
}

PictureProof ProvePictureData(const void* pData, size_t nBytes)
{
    PictureProof proof;
    // A new proof starts out as Empty, which is the answer for null or no bytes.
    if (pData == nullptr || nBytes == 0)
        return proof;
    // Set ahead of the test so that the early return carries it; both paths after the test replace
    // it.
    proof.refusal = PictureRefusal::TooManyBytes;
    if (nBytes > kMaxPictureBytes)
        return proof;
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    if (HasGifSignature(pBytes, nBytes)) {
        ProveGif(pBytes, nBytes, &proof);
        return proof;
    }
    proof.refusal = StartsWith(pBytes, nBytes, "BM", 2) ? CheckBmp(pBytes, nBytes) : PictureRefusal::UnknownFormat;
    if (proof.refusal == PictureRefusal::None)
        proof.nDecoderBytes = nBytes;
    return proof;
}

// Needs a proof whose refusal is None, the same bytes it was made from, and room for nDecoderBytes
// at pOut. The BMP copy tests none of this again.
void WriteDecoderData(const void* pData, const PictureProof& proof, void* pOut)
{
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    if (proof.bGif)
        WriteCanonicalGif(pBytes, proof.screen, proof.frame, proof.gif, static_cast<unsigned char*>(pOut));
    else
        std::memcpy(pOut, pBytes, proof.nDecoderBytes);
}

std::wstring DescribePictureRefusal(PictureRefusal refusal)
{
    const std::wstring side = std::to_wstring(kMaxPictureSide);
    switch (refusal) {
    case PictureRefusal::None:
        return L"fits the bounds";
    case PictureRefusal::Empty:
        return L"empty";
    case PictureRefusal::TooManyBytes:
        // The shift turns bytes into MiB: 64 << 20 is shown as 64.
        return L"more than " + std::to_wstring(kMaxPictureBytes >> 20) + L" MiB of data";
    case PictureRefusal::UnknownFormat:
        return L"not a GIF or BMP picture";
    case PictureRefusal::Truncated:
        return L"cut off before its end";
    case PictureRefusal::Malformed:
        return L"damaged structure";
    case PictureRefusal::TooLarge:
        return L"larger than " + side + L" x " + side + L" pixels, or more pixels than that in all its frames";
    case PictureRefusal::TooManyFrames:
        return L"more than " + std::to_wstring(kMaxPictureFrames) + L" frames";
    case PictureRefusal::NoColourTable:
        return L"a frame without a colour table";
    case PictureRefusal::DamagedImageData:
        return L"damaged image data";
    }
    return L"refused";
}

}  // namespace pictures
