#include "tools/picture_library/library_layout.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "pictures/library_headers.h"

namespace picture_library {

LibraryLayout LayoutOfLibraryFile(const std::wstring& path)
{
    std::FILE* pFile = _wfopen(path.c_str(), L"rb");
    if (pFile == nullptr)
        return LibraryLayout::Unknown;
    std::vector<unsigned char> head(pictures::kLibraryHeadBytes);
    const size_t nRead = std::fread(head.data(), 1, head.size(), pFile);
    std::fclose(pFile);
    // Whether the sections fit the file is check's own finding, told apart.
    if (pictures::SectionsStartOnPages(head.data(), nRead))
        return LibraryLayout::Mapped;
    const bool bLibrary =
        pictures::CheckLibraryHeaders(head.data(), nRead, ~std::uint64_t{0}) == pictures::LibraryHeaders::Fit;
    return bLibrary ? LibraryLayout::Copied : LibraryLayout::Unknown;
}

}  // namespace picture_library
