#pragma once
// Whether a library's pages can be mapped from its file: the libraries built
// before the builder wrote page-aligned ones are copied whole into memory at
// every mapping under Wine, so each opening of the dialog reads them whole.

#include <string>

namespace picture_library {

enum class LibraryLayout {
    Mapped,   // every section's data starts on a page of the file
    Copied,   // some section's data does not
    Unknown,  // no headers of a library to tell by
};

LibraryLayout LayoutOfLibraryFile(const std::wstring& path);

}  // namespace picture_library
