#include "tools/picture_library/picture_decoding.h"

#include <windows.h>

#include <algorithm>

#include "dialog/picture_library.h"
#include "dialog/picture_loading.h"
#include "tools/picture_library/parallel_work.h"

namespace picture_library {
namespace {

constexpr unsigned kMaxThreads = 16;

// The decoder's work is the processor's: one thread each.
unsigned DecodingThreads()
{
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return std::min<unsigned>(system.dwNumberOfProcessors, kMaxThreads);
}

}  // namespace

bool DecodesToBitmap(const PictureBytes& picture)
{
    if (picture.nBytes > MAXDWORD)
        return false;
    HGLOBAL hBlock = CopyToMovableBlock(picture.pData, picture.nBytes);
    if (hBlock == nullptr)
        return false;
    // The plug-in's own decode: the stream, the system's loader, bitmaps only.
    HBITMAP hBitmap = DecodePictureBlock(hBlock, static_cast<DWORD>(picture.nBytes));
    if (hBitmap == nullptr)
        return false;
    DeleteObject(hBitmap);
    return true;
}

std::vector<bool> DecodeEach(const std::vector<PictureBytes>& pictures, ProgressLine* pProgress)
{
    std::vector<char> decoded(pictures.size(), 0);
    RunInParallel(
        pictures.size(), DecodingThreads(), false,
        [&](size_t i) {
            decoded[i] = DecodesToBitmap(pictures[i]) ? 1 : 0;
            return true;
        },
        pProgress);
    return std::vector<bool>(decoded.begin(), decoded.end());
}

}  // namespace picture_library
