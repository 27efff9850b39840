/*
 * Walks the structure of GIF, PNG and BMP data without decoding pixels, and refuses what is cut
 * off, damaged or past the kMaxPicture limits. CheckPictureData tests the size, picks a checker by
 * the leading signature and returns the first refusal that checker meets, or None. The GIF and PNG
 * checkers step through the data with a ByteReader of their own, while the BMP checker reads fixed
 * offsets once the length allows it. DescribePictureRefusal puts the result into words.
 */
#include "dialog/picture_check.h"

#include <cstring>

namespace {

// A forward-only reader that never passes the end of the data.
class ByteReader {
public:
    ByteReader(const unsigned char* pData, size_t nBytes) : m_pData(pData), m_nBytes(nBytes) {}

    // Cannot wrap below zero: m_nPos moves only after a check against what is left, so it stays at
    // or below m_nBytes.
    size_t Left() const { return m_nBytes - m_nPos; }
    bool Skip(size_t n)
    {
        // Compared with what is left, not as m_nPos + n, whose sum could overflow for a huge n. On
        // failure the position stays put.
        if (n > Left())
            return false;
        m_nPos += n;
        return true;
    }
    bool Byte(unsigned* pValue)
    {
        if (Left() < 1)
            return false;
        *pValue = m_pData[m_nPos++];
        return true;
    }
    bool Word(unsigned* pValue)  // little-endian
    {
        if (Left() < 2)
            return false;
        *pValue = m_pData[m_nPos] | (m_pData[m_nPos + 1] << 8);
        m_nPos += 2;
        return true;
    }
    bool BigEndianDword(unsigned long* pValue)
    {
        if (Left() < 4)
            return false;
        *pValue = (static_cast<unsigned long>(m_pData[m_nPos]) << 24) | (m_pData[m_nPos + 1] << 16) |
                  (m_pData[m_nPos + 2] << 8) | m_pData[m_nPos + 3];
        m_nPos += 4;
        return true;
    }
    const unsigned char* Here() const { return m_pData + m_nPos; }

private:
    const unsigned char* m_pData;
    size_t m_nBytes;
    size_t m_nPos = 0;
};

bool StartsWith(const unsigned char* pData, size_t nBytes, const char* pszMagic, size_t nMagic)
{
    return nBytes >= nMagic && std::memcmp(pData, pszMagic, nMagic) == 0;
}

unsigned long LittleEndianDword(const unsigned char* p)
{
    // The top byte is cast first, since 0x80 or more shifted by 24 would not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

// Sub-blocks of a GIF image or extension, up to and including the empty one.
bool SkipSubBlocks(ByteReader& reader)
{
    for (;;) {
        // Each sub-block is a length byte and that many bytes of data, so every round consumes
        // input and the loop ends with the data at the latest.
        unsigned nLength = 0;
        if (!reader.Byte(&nLength))
            return false;
        if (nLength == 0)
            return true;
        if (!reader.Skip(nLength))
            return false;
    }
}

PictureRefusal CheckGif(ByteReader reader)
{
    unsigned nScreenWidth = 0, nScreenHeight = 0, nPacked = 0;
    // Skips the 6 signature bytes, reads the logical screen's size and flags, then skips the
    // background colour index and the aspect ratio.
    if (!reader.Skip(6) || !reader.Word(&nScreenWidth) || !reader.Word(&nScreenHeight) || !reader.Byte(&nPacked) ||
        !reader.Skip(2))
        return PictureRefusal::Truncated;
    if (nScreenWidth > kMaxPictureSide || nScreenHeight > kMaxPictureSide)
        return PictureRefusal::TooLarge;
    // Bit 7 announces a colour table of 3-byte entries, and the low three bits give its size: 7
    // means 3 << 8 = 768 bytes, 0 means 3 << 1 = 6.
    if ((nPacked & 0x80) != 0 && !reader.Skip(3u << ((nPacked & 7) + 1)))
        return PictureRefusal::Truncated;

    unsigned long nFrames = 0;
    unsigned long long nPixels = 0;
    for (;;) {
        unsigned nIntroducer = 0;
        if (!reader.Byte(&nIntroducer))
            return PictureRefusal::Truncated;
        // The trailer ends the walk, so bytes after it are not looked at. At least one frame must
        // have come before it.
        if (nIntroducer == 0x3B)
            return nFrames == 0 ? PictureRefusal::Malformed : PictureRefusal::None;
        if (nIntroducer == 0x21) {
            if (!reader.Skip(1) || !SkipSubBlocks(reader))  // the label, then the data
                return PictureRefusal::Truncated;
            continue;
        }
        // Past the trailer and extensions, an image descriptor is the one block that may stand
        // here.
        if (nIntroducer != 0x2C)
            return PictureRefusal::Malformed;

        unsigned nLeft = 0, nTop = 0, nWidth = 0, nHeight = 0, nFramePacked = 0, nCodeSize = 0;
        if (!reader.Word(&nLeft) || !reader.Word(&nTop) || !reader.Word(&nWidth) || !reader.Word(&nHeight) ||
            !reader.Byte(&nFramePacked))
            return PictureRefusal::Truncated;
        // A frame may reach past the logical screen; decoders then grow the canvas.
        if (nLeft + nWidth > kMaxPictureSide || nTop + nHeight > kMaxPictureSide)
            return PictureRefusal::TooLarge;
        if (++nFrames > kMaxPictureFrames)
            return PictureRefusal::TooManyFrames;
        // Summed over all frames, because many frames that each fit the side limit can together be
        // far too much to decode.
        nPixels += static_cast<unsigned long long>(nWidth) * nHeight;
        if (nPixels > kMaxPicturePixels)
            return PictureRefusal::TooLarge;
        if ((nFramePacked & 0x80) != 0 && !reader.Skip(3u << ((nFramePacked & 7) + 1)))
            return PictureRefusal::Truncated;
        if (!reader.Byte(&nCodeSize))
            return PictureRefusal::Truncated;
        // The LZW minimum code size, which stands between the frame's colour table and its
        // sub-blocks.
        if (nCodeSize < 1 || nCodeSize > 8)
            return PictureRefusal::Malformed;
        if (!SkipSubBlocks(reader))
            return PictureRefusal::Truncated;
    }
}

PictureRefusal CheckPng(ByteReader reader)
{
    // Cannot fail: CheckPictureData has already matched these 8 signature bytes.
    reader.Skip(8);
    bool bHeader = false;
    for (;;) {
        unsigned long nLength = 0;
        if (!reader.BigEndianDword(&nLength) || reader.Left() < 4)
            return PictureRefusal::Truncated;
        const unsigned char* pType = reader.Here();
        reader.Skip(4);
        const bool bIsHeader = std::memcmp(pType, "IHDR", 4) == 0;
        // Equal in both wrong cases: two falses are another chunk ahead of IHDR, two trues a
        // second IHDR.
        if (bHeader == bIsHeader)  // IHDR first, and only once
            return PictureRefusal::Malformed;
        if (bIsHeader) {
            unsigned long nWidth = 0, nHeight = 0;
            if (nLength != 13)
                return PictureRefusal::Malformed;
            // Read through a copy, so that reader stays at the start of the chunk's data and the
            // skip below still covers all 13 bytes.
            ByteReader header = reader;
            if (!header.BigEndianDword(&nWidth) || !header.BigEndianDword(&nHeight))
                return PictureRefusal::Truncated;
            if (nWidth == 0 || nHeight == 0)
                return PictureRefusal::Malformed;
            if (nWidth > kMaxPictureSide || nHeight > kMaxPictureSide)
                return PictureRefusal::TooLarge;
            bHeader = true;
        }
        if (!reader.Skip(nLength) || !reader.Skip(4))  // the data, then the CRC
            return PictureRefusal::Truncated;
        // Tested after the skip, so IEND counts only when its CRC is present too. pType points
        // into the data itself and is unaffected by the reader moving on.
        if (std::memcmp(pType, "IEND", 4) == 0)
            return PictureRefusal::None;
    }
}

PictureRefusal CheckBmp(const unsigned char* pData, size_t nBytes)
{
    // The 14-byte file header and the 4-byte size that opens the next header must be there for the
    // two reads below.
    if (nBytes < 18)
        return PictureRefusal::Truncated;
    const unsigned long nPixelsAt = LittleEndianDword(pData + 10);
    const unsigned long nHeaderSize = LittleEndianDword(pData + 14);
    if (nHeaderSize != 12 && nHeaderSize < 40)
        return PictureRefusal::Malformed;
    // Counted in size_t: a declared header size near 4 GiB must not wrap
    // round to a small one.
    const size_t nHeaderEnd = 14 + static_cast<size_t>(nHeaderSize);
    if (nBytes < nHeaderEnd)
        return PictureRefusal::Truncated;
    const unsigned char* pHeader = pData + 14;

    long long nWidth = 0, nHeight = 0;
    unsigned nBitCount = 0;
    unsigned long nCompression = 0, nImageSize = 0;
    // The 12-byte header stores width and height as unsigned 16-bit values; the longer ones store
    // signed 32-bit values and add the compression and image size.
    if (nHeaderSize == 12) {
        nWidth = pHeader[4] | (pHeader[5] << 8);
        nHeight = pHeader[6] | (pHeader[7] << 8);
        nBitCount = pHeader[10] | (pHeader[11] << 8);
    } else {
        nWidth = static_cast<LONG>(LittleEndianDword(pHeader + 4));
        nHeight = static_cast<LONG>(LittleEndianDword(pHeader + 8));
        nBitCount = pHeader[14] | (pHeader[15] << 8);
        nCompression = LittleEndianDword(pHeader + 16);
        nImageSize = LittleEndianDword(pHeader + 20);
    }
    // Negated as a long long, so even the lowest LONG, -2147483648, has a positive counterpart.
    if (nHeight < 0)
        nHeight = -nHeight;  // rows stored top-down
    if (nWidth <= 0 || nHeight == 0)
        return PictureRefusal::Malformed;
    if (nWidth > static_cast<long long>(kMaxPictureSide) || nHeight > static_cast<long long>(kMaxPictureSide))
        return PictureRefusal::TooLarge;
    if (nBitCount != 1 && nBitCount != 4 && nBitCount != 8 && nBitCount != 16 && nBitCount != 24 && nBitCount != 32)
        return PictureRefusal::Malformed;

    unsigned long long nPixelBytes = 0;
    switch (nCompression) {
    case BI_RGB:
    case BI_BITFIELDS:
    case 6:  // BI_ALPHABITFIELDS
        // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 units,
        // so 16 bytes per row.
        nPixelBytes = static_cast<unsigned long long>((nWidth * nBitCount + 31) / 32 * 4) * nHeight;
        break;
    case BI_RLE8:
    case BI_RLE4:
        // Run-length data has no size that follows from the dimensions, so the header has to
        // declare it.
        if (nImageSize == 0)
            return PictureRefusal::Malformed;
        nPixelBytes = nImageSize;
        break;
    default:  // JPEG or PNG inside a BMP: not bounded from here
        return PictureRefusal::UnknownFormat;
    }
    // The sum is taken in 64 bits, so a pixel offset near 4 GiB cannot wrap round and appear to
    // fit.
    if (nPixelsAt < nHeaderEnd || nPixelsAt + nPixelBytes > nBytes)
        return PictureRefusal::Truncated;
    return PictureRefusal::None;
}

}  // namespace

PictureRefusal CheckPictureData(const void* pData, size_t nBytes)
{
    if (pData == nullptr || nBytes == 0)
        return PictureRefusal::Empty;
    // Tested before any checker runs, which also bounds how long their walks can take.
    if (nBytes > kMaxPictureBytes)
        return PictureRefusal::TooManyBytes;
    const auto* pBytes = static_cast<const unsigned char*>(pData);
    if (StartsWith(pBytes, nBytes, "GIF87a", 6) || StartsWith(pBytes, nBytes, "GIF89a", 6))
        return CheckGif(ByteReader(pBytes, nBytes));
    if (StartsWith(pBytes, nBytes, "\x89PNG\r\n\x1A\n", 8))
        return CheckPng(ByteReader(pBytes, nBytes));
    if (StartsWith(pBytes, nBytes, "BM", 2))
        return CheckBmp(pBytes, nBytes);
    return PictureRefusal::UnknownFormat;
}

const wchar_t* DescribePictureRefusal(PictureRefusal refusal)
{
    // The figures in these texts are written out, not derived from the kMaxPicture constants:
    // changing a limit means changing its text as well.
    switch (refusal) {
    case PictureRefusal::None:
        return L"fits the bounds";
    case PictureRefusal::Empty:
        return L"empty";
    case PictureRefusal::TooManyBytes:
        return L"more than 64 MiB of data";
    case PictureRefusal::UnknownFormat:
        return L"not a GIF, PNG or BMP picture";
    case PictureRefusal::Truncated:
        return L"cut off before its end";
    case PictureRefusal::Malformed:
        return L"damaged structure";
    case PictureRefusal::TooLarge:
        return L"larger than 4096 x 4096 pixels, or more pixels than that in all its frames";
    case PictureRefusal::TooManyFrames:
        return L"more than 1024 frames";
    }
    return L"refused";
}
