#pragma once
// A resource-only module written byte by byte: a PE32+ x86-64 DLL with no
// code, no imports, entry point 0 and one section, .rsrc, that holds the
// resource tree (type, name and language directories, data entries, names,
// data) as the system's loader reads it. Writing it directly takes time in
// proportion to the resources' bytes; the system's resource-update API
// rewrites the whole section on every update. Portable: the native program
// writes the same bytes as the Windows one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace picture_library {

// A resource's type or name: a text ("GIF") or a 16-bit id (5000).
// A text is UTF-16 code units, one a wchar_t (also where wchar_t is wider).
struct ResourceName {
    std::wstring text;  // empty: the id
    std::uint16_t id = 0;

    static ResourceName Text(std::wstring text) { return ResourceName{std::move(text), 0}; }
    static ResourceName Id(std::uint16_t id) { return ResourceName{std::wstring(), id}; }
};

struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    std::uint16_t language = 0;
    size_t nBytes = 0;
};

// The section lies in the file exactly as in memory, page for page, so a
// loader maps the library's pages from the file instead of reading it whole:
// under Wine an image whose raw data does not start on a page is copied into
// memory at every mapping (27.5 MB read for each opening of a 65,436-picture
// library, against nothing read and a tenth of the time page-aligned).
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kFileAlignment = kSectionAlignment;
// The linkers' default, which the builder wrote before: still read, at the
// cost of a copy (the benchmark compares the two).
constexpr std::uint32_t kSectorFileAlignment = 0x200;
// Section and image sizes are 32-bit; a library stays well inside that.
constexpr size_t kMaxImageBytes = 0x7FFF0000;

// The bytes the image for these resources takes; 0 when two entries have the
// same type, name and language (names compared as the loader compares them,
// without regard to case).
size_t ResourceImageBytes(const std::vector<ResourceEntry>& entries);

// Lays out the image: *pImage becomes ResourceImageBytes long, with the
// headers and the resource tree written and zeros where the data goes;
// (*pDataOffsets)[i] is the file offset where the bytes of entries[i] belong.
// False, with nothing allocated, when the entries are duplicates or the image
// would be larger than kMaxImageBytes.
bool LayOutResourceImage(const std::vector<ResourceEntry>& entries, std::vector<unsigned char>* pImage,
                         std::vector<size_t>* pDataOffsets, std::uint32_t nFileAlignment = kFileAlignment);

// Writes the header's checksum; to be called once the data is in place.
void SealResourceImage(std::vector<unsigned char>* pImage);

}  // namespace picture_library
