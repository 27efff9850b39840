// The native tools' reader of a library's resources over arbitrary file
// bytes: whatever the headers and directories declare, a resource it finds
// lies in the file, and the lookup over it holds the same promise.

#include <cstddef>
#include <cstdint>

#include "pictures/library_format.h"
#include "pictures/library_lookup.h"
#include "tools/picture_library/reader/file_resources.h"

namespace {

bool InFile(const pictures::ResourceBytes& resource, const std::uint8_t* pFile, size_t nBytes)
{
    const auto* p = static_cast<const std::uint8_t*>(resource.pData);
    return p >= pFile && resource.nBytes <= nBytes && p + resource.nBytes <= pFile + nBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    const picture_library::FileResources resources(pData, nBytes);
    if (!resources.IsLibrary())
        return 0;
    const pictures::ResourceBytes index = pictures::FindCharIndex(resources);
    if (index.state == pictures::ResourceState::Found && !InFile(index, pData, nBytes))
        __builtin_trap();
    for (size_t nPosition = 0; nPosition < 4; ++nPosition) {
        const pictures::ResourceBytes picture =
            resources.Find(pictures::PictureResourceId(nPosition), pictures::kPictureType);
        if (picture.state == pictures::ResourceState::Found && !InFile(picture, pData, nBytes))
            __builtin_trap();
        const pictures::LibraryLookup lookup = pictures::LookUpLibraryPicture(resources, nPosition);
        if (lookup.outcome == pictures::LookupOutcome::Found &&
            !InFile({pictures::ResourceState::Found, lookup.pData, lookup.nBytes}, pData, nBytes))
            __builtin_trap();
    }
    return 0;
}
