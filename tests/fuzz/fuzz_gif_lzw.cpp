// The LZW check and decoder over arbitrary image data: the first byte is the
// minimum code size, the next two the frame's pixels, the rest its
// sub-blocks. Checking and decoding must agree, and neither may read past
// the data or write past the pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/gif_lzw.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    if (nBytes < 3)
        return 0;
    const unsigned nCodeSize = pData[0] % 10;
    const size_t nPixels = pData[1] | (pData[2] << 8);
    std::vector<unsigned char> pixels(nPixels);
    const pictures::LzwOutcome verified = pictures::DecodeGifLzw(nCodeSize, pData + 3, nBytes - 3, nPixels, nullptr);
    const pictures::LzwOutcome decoded = pictures::DecodeGifLzw(nCodeSize, pData + 3, nBytes - 3, nPixels, pixels.data());
    if (verified.damage != decoded.damage || verified.nDataBytes != decoded.nDataBytes ||
        verified.nDataBytes > nBytes - 3)
        __builtin_trap();
    return 0;
}
