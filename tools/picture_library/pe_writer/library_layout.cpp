#include "tools/picture_library/pe_writer/library_layout.h"

#include <vector>

#include "pictures/library_headers.h"
#include "tools/picture_library/platform/file_system.h"

namespace picture_library {

LibraryLayout LayoutOfLibraryFile(const std::wstring& path)
{
    std::vector<unsigned char> head;
    if (!ReadFileStart(path, pictures::kLibraryHeadBytes, &head))
        return LibraryLayout::Unknown;
    return LayoutOfHead(head.data(), head.size());
}

}  // namespace picture_library
