#pragma once
// A picture library being written: the module image with the index, the
// version resource and a slot of the right size for each picture and each
// character's strokes, then written under a temporary name and moved into
// place.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture_library/support/outcome.h"
#include "tools/picture_library/pe_writer/resource_image.h"
#include "tools/picture_library/platform/file_system.h"

namespace picture_library {

// A position without a resource of that kind: a character with strokes
// and no GIF has no GIF resource at all, as the plug-in expects of a
// missing picture.
constexpr size_t kNoResource = static_cast<size_t>(-1);

class LibraryImage {
public:
    // chars in index order, pictureBytes[p] the size of position p's picture.
    // Fails, allocating nothing, when the library would be too large.
    Outcome LayOut(const std::vector<wchar_t>& chars, const std::vector<size_t>& pictureBytes,
                   std::uint32_t nFileAlignment = kFileAlignment);
    // The same with strokeBytes[p] the size of position p's encoded strokes;
    // either size may be kNoResource.
    Outcome LayOut(const std::vector<wchar_t>& chars, const std::vector<size_t>& pictureBytes,
                   const std::vector<size_t>& strokeBytes, std::uint32_t nFileAlignment = kFileAlignment);

    // Where position p's picture bytes go; null when it has none.
    unsigned char* PictureAt(size_t nPosition) { return SlotAt(m_pictureAt[nPosition]); }
    // Where position p's encoded strokes go; null when it has none.
    unsigned char* StrokesAt(size_t nPosition) { return SlotAt(m_strokesAt[nPosition]); }

    // Written as a partial file of this process's own beside outputPath and
    // moved over outputPath once complete, if outputPath is still as
    // `before` found it; on failure the partial file is removed and
    // outputPath is as it was.
    Outcome WriteAtomically(const std::wstring& outputPath, const FileStamp& before);

private:
    unsigned char* SlotAt(size_t nAt) { return nAt == kNoResource ? nullptr : m_image.data() + nAt; }

    std::vector<unsigned char> m_image;
    std::vector<size_t> m_pictureAt;  // file offsets, kNoResource: none
    std::vector<size_t> m_strokesAt;
};

}  // namespace picture_library
