// The library header check over arbitrary file starts, of the file's own
// size and of a longer file; then, for headers that fit, the walk of the
// resource tree over a copy of the section that holds it, exactly as long
// as the walk is told, for the resources a picture library has.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "pictures/library_format.h"
#include "pictures/library_headers.h"
#include "pictures/resource_tree.h"

namespace {

void WalkResourceTree(const std::uint8_t* pData, size_t nBytes, size_t nHead)
{
    const pictures::ResourceSectionPlace place = pictures::LocateResourceSection(pData, nHead);
    if (!place.bFound)
        return;
    // The header check bounded the section's raw data by the file.
    if (std::uint64_t{place.nFileAt} + place.nBytes > nBytes)
        __builtin_trap();
    // A copy of its own size: a read past the section is a finding.
    const std::unique_ptr<unsigned char[]> pSection(new unsigned char[place.nBytes == 0 ? 1 : place.nBytes]);
    std::memcpy(pSection.get(), pData + place.nFileAt, place.nBytes);
    const pictures::ResourceTree tree(pSection.get(), place.nBytes, place.nRva, place.nDirectoryAt);
    struct Lookup {
        const wchar_t* pszType;
        std::uint16_t nId;
    };
    const Lookup lookups[] = {
        {pictures::kCharIndexType, IDR_CHAR_INDEX},
        {pictures::kPictureType, pictures::PictureResourceId(0)},
        {pictures::kPictureType, pictures::PictureResourceId(1)},
        {pictures::kPictureType, pictures::PictureResourceId(pictures::kLastPositionWithId)},
        {pictures::kStrokeType, pictures::PictureResourceId(0)},
        {reinterpret_cast<const wchar_t*>(std::uintptr_t{16}), 1},  // a version resource
    };
    for (const Lookup& lookup : lookups) {
        const pictures::TreeEntry entry = tree.Find(lookup.pszType, lookup.nId);
        if (entry.state != pictures::TreeEntryState::Found)
            continue;
        if (entry.nAt > place.nBytes || place.nBytes - entry.nAt < entry.nBytes)
            __builtin_trap();
        // Every byte the walk proved is read.
        unsigned nSum = 0;
        for (size_t i = 0; i < entry.nBytes; ++i)
            nSum += pSection[entry.nAt + i];
        volatile unsigned nSink = nSum;
        (void)nSink;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    const size_t nHead = nBytes < pictures::kLibraryHeadBytes ? nBytes : pictures::kLibraryHeadBytes;
    const pictures::LibraryHeaders whole = pictures::CheckLibraryHeaders(pData, nHead, nBytes);
    const pictures::LibraryHeaders longer = pictures::CheckLibraryHeaders(pData, nHead, nBytes + 0x100000000ULL);
    // A longer file can only fit better.
    if (whole == pictures::LibraryHeaders::Fit && longer != pictures::LibraryHeaders::Fit)
        __builtin_trap();
    if (whole == pictures::LibraryHeaders::Fit)
        WalkResourceTree(pData, nBytes, nHead);
    return 0;
}
