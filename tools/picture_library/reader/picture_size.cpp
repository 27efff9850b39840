#include "tools/picture_library/reader/picture_size.h"

#include <cstdint>
#include <cstring>

#include "pictures/pane_size.h"

namespace picture_library {
namespace {

std::uint32_t LittleEndian(const unsigned char* p, size_t nBytes)
{
    std::uint32_t value = 0;
    for (size_t i = nBytes; i-- > 0;)
        value = (value << 8) | p[i];
    return value;
}

std::uint32_t BigEndian(const unsigned char* p)
{
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

PictureSize SizeOfPicture(const void* pData, size_t nBytes)
{
    const unsigned char* p = static_cast<const unsigned char*>(pData);
    if (nBytes >= 10 && std::memcmp(p, "GIF", 3) == 0)
        return PictureSize{LittleEndian(p + 6, 2), LittleEndian(p + 8, 2)};
    if (nBytes >= 24 && std::memcmp(p, "\x89PNG\r\n\x1A\n", 8) == 0)
        return PictureSize{BigEndian(p + 16), BigEndian(p + 20)};
    if (nBytes >= 26 && p[0] == 'B' && p[1] == 'M') {
        if (LittleEndian(p + 14, 4) == 12)  // the old core header: 16-bit sides
            return PictureSize{LittleEndian(p + 18, 2), LittleEndian(p + 20, 2)};
        const std::uint32_t nHeight = LittleEndian(p + 22, 4);
        const std::uint32_t nMagnitude = (nHeight & 0x80000000u) != 0 ? 0u - nHeight : nHeight;
        return PictureSize{LittleEndian(p + 18, 4), nMagnitude};
    }
    return PictureSize{};
}

bool CutOffByThePane(const PictureSize& size)
{
    return size.width > pictures::kPanePictureWidth || size.height > pictures::kPanePictureHeight;
}

std::wstring SizeText(const PictureSize& size)
{
    return std::to_wstring(size.width) + L" x " + std::to_wstring(size.height);
}

}  // namespace picture_library
