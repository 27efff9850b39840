#pragma once
// A picture library being written: the module image with the index, the
// version resource and a slot of the right size for each picture, then
// written under a temporary name and moved into place.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/picture_library/outcome.h"
#include "tools/picture_library/resource_image.h"

namespace picture_library {

class LibraryImage {
public:
    // chars in index order, pictureBytes[p] the size of position p's picture.
    // Fails, allocating nothing, when the library would be too large.
    Outcome LayOut(const std::vector<wchar_t>& chars, const std::vector<size_t>& pictureBytes,
                   std::uint32_t nFileAlignment = kFileAlignment);

    // Where position p's picture bytes go.
    unsigned char* PictureAt(size_t nPosition) { return m_image.data() + m_pictureAt[nPosition]; }

    // Written as outputPath + ".partial" and moved over outputPath once
    // complete; on failure the partial file is removed and outputPath is as
    // it was.
    Outcome WriteAtomically(const std::wstring& outputPath);

private:
    std::vector<unsigned char> m_image;
    std::vector<size_t> m_pictureAt;
};

}  // namespace picture_library
