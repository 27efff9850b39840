#include "tools/picture_library/picture_decoding.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "dialog/picture_library.h"
#include "dialog/picture_loading.h"

namespace picture_library {
namespace {

constexpr unsigned kMaxThreads = 16;

unsigned DecodingThreads(size_t nPictures)
{
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const size_t nThreads = std::min<size_t>({system.dwNumberOfProcessors, kMaxThreads, nPictures});
    return static_cast<unsigned>(std::max<size_t>(nThreads, 1));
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
    std::atomic<size_t> nNext{0};
    std::atomic<size_t> nFinished{0};
    auto work = [&] {
        for (size_t i = nNext++; i < pictures.size(); i = nNext++) {
            decoded[i] = DecodesToBitmap(pictures[i]) ? 1 : 0;
            pProgress->Advance();
        }
        ++nFinished;
    };
    const unsigned nThreads = DecodingThreads(pictures.size());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < nThreads; ++t)
        threads.emplace_back(work);
    while (nFinished < nThreads) {
        Sleep(50);
        pProgress->ShowIfDue();
    }
    for (std::thread& thread : threads)
        thread.join();
    return std::vector<bool>(decoded.begin(), decoded.end());
}

}  // namespace picture_library
