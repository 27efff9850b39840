#pragma once
// Whether a library's pages can be mapped from its file: the libraries built
// before the builder wrote page-aligned ones are copied whole into memory at
// every mapping under Wine, so each opening of the dialog reads them whole.

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/library_headers.h"

namespace picture_library {

enum class LibraryLayout {
    Mapped,   // every section's data starts on a page of the file
    Copied,   // some section's data does not
    Unknown,  // no headers of a library to tell by
};

// From the file's first bytes (up to pictures::kLibraryHeadBytes).
inline LibraryLayout LayoutOfHead(const unsigned char* pHead, size_t nBytes)
{
    if (pictures::SectionsStartOnPages(pHead, nBytes))
        return LibraryLayout::Mapped;
    // Whether the sections fit the file is check's own finding, told apart.
    const bool bLibrary =
        pictures::CheckLibraryHeaders(pHead, nBytes, ~std::uint64_t{0}) == pictures::LibraryHeaders::Fit;
    return bLibrary ? LibraryLayout::Copied : LibraryLayout::Unknown;
}

LibraryLayout LayoutOfLibraryFile(const std::wstring& path);

}  // namespace picture_library
