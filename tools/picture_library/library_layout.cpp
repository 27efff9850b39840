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
    return LayoutOfHead(head.data(), nRead);
}

}  // namespace picture_library
