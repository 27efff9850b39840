#pragma once
// A picture library's resources read from its file's bytes, as the system's
// loader finds them, for the native tools, which have no loader: the
// resource directory's type (by name, without regard to ASCII case), name
// (an id, searched by halves among the sorted ids, as the loader searches)
// and first language, every offset checked against the file.

#include <cstddef>
#include <cstdint>

#include "pictures/library_lookup.h"

namespace picture_library {

class FileResources final : public pictures::LibraryResources {
public:
    // The file's bytes, which outlive this object.
    FileResources(const unsigned char* pFile, size_t nBytes);

    // Whether the headers are a library's (as the plug-in checks them
    // before the loader) and hold a resource directory.
    bool IsLibrary() const { return m_nDirectoryAt != 0; }

    // Found, Outside when the data entry points past the file, Missing
    // when there is none (also an empty one at no address of the file).
    pictures::ResourceBytes Find(std::uint16_t nId, const wchar_t* pszType) const override;
    // Its declared size, unchecked; 0 when there is none.
    std::uint32_t DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const;

private:
    struct DataEntry {
        bool bFound = false;
        std::uint32_t nRva = 0;
        std::uint32_t nBytes = 0;
    };
    DataEntry Locate(std::uint16_t nId, const wchar_t* pszType) const;
    // The file offset of an entry of the directory at nAt that matches, or 0.
    size_t FindEntry(size_t nAt, const wchar_t* pszName, std::uint16_t nId, bool bFirst) const;
    size_t FindId(size_t nAt, std::uint16_t nId) const;
    bool NamesMatch(std::uint32_t nNameAt, const wchar_t* pszName) const;
    bool FileOffsetOf(std::uint32_t nRva, std::uint64_t* pnAt) const;
    std::uint32_t Read(size_t nAt, size_t nUnits) const;

    const unsigned char* m_pFile;
    size_t m_nBytes;
    size_t m_nSectionsAt = 0;
    unsigned m_nSections = 0;
    size_t m_nDirectoryAt = 0;  // file offset of the resource directory; 0: none
};

}  // namespace picture_library
