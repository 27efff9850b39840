#pragma once
// The DOS and PE headers of a picture library, checked over the file's first
// bytes before the platform's loader maps it. The loader refuses a file
// whose headers do not hold together, but keeps a view of it for every load
// it refuses: such a library must never reach it.

#include <cstddef>
#include <cstdint>

namespace pictures {

// The headers and the section table must lie in this much of the file's
// start (linkers put them in its first page).
constexpr size_t kLibraryHeadBytes = 64 * 1024;

enum class LibraryHeaders {
    Fit,              // the loader may be given the file
    NotMz,            // no DOS header
    NotPe,            // no PE signature where the DOS header points
    OptionalHeader,   // its declared size cannot hold the fields of its kind
    Sections,         // no sections, too many, or a table past the headers
    Alignment,        // section or file alignment not a power of two, or the file's above the section's
    SectionPastFile,  // a section's raw data or the headers' size past the file's end
};

// pHead holds the first nHeadBytes of a file of nFileBytes (nHeadBytes is
// at most both kLibraryHeadBytes and nFileBytes).
LibraryHeaders CheckLibraryHeaders(const unsigned char* pHead, size_t nHeadBytes, std::uint64_t nFileBytes);

// Whether every section's data starts on a page of the file, for headers
// that CheckLibraryHeaders finds Fit. Only then does the loader map the
// library's pages from the file: under Wine it otherwise copies the whole
// library into memory at every mapping.
constexpr std::uint32_t kPageBytes = 0x1000;
bool SectionsStartOnPages(const unsigned char* pHead, size_t nHeadBytes);

}  // namespace pictures
