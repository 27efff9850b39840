// The library header check over arbitrary file starts, of the file's own
// size and of a longer file.

#include <cstddef>
#include <cstdint>

#include "pictures/library_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    const size_t nHead = nBytes < pictures::kLibraryHeadBytes ? nBytes : pictures::kLibraryHeadBytes;
    const pictures::LibraryHeaders whole = pictures::CheckLibraryHeaders(pData, nHead, nBytes);
    const pictures::LibraryHeaders longer = pictures::CheckLibraryHeaders(pData, nHead, nBytes + 0x100000000ULL);
    // A longer file can only fit better.
    if (whole == pictures::LibraryHeaders::Fit && longer != pictures::LibraryHeaders::Fit)
        __builtin_trap();
    return 0;
}
