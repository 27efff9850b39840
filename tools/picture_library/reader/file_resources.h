#pragma once
// A picture library's resources read from its file's bytes, for the native
// tools, which have no loader: the resource tree walked by the picture core
// within the section that holds it, as the plug-in walks it in the mapped
// library, so that both find and refuse the same entries.

#include <cstddef>
#include <cstdint>

#include "pictures/library_lookup.h"
#include "pictures/resource_tree.h"

namespace picture_library {

class FileResources final : public pictures::LibraryResources {
public:
    // The file's bytes, which outlive this object.
    FileResources(const unsigned char* pFile, size_t nBytes);

    // Whether the headers are a library's (as the plug-in checks them
    // before the loader) and hold a resource directory.
    bool IsLibrary() const { return m_pSection != nullptr; }

    // Found, Outside when its entry or its data leaves the section that
    // holds the tree, Missing when there is none.
    pictures::ResourceBytes Find(std::uint16_t nId, const wchar_t* pszType) const override;
    // Its data entry's declared size, unchecked; 0 when there is none.
    std::uint32_t DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const;

private:
    const unsigned char* m_pSection = nullptr;  // in the file; null: no resource directory
    pictures::ResourceTree m_tree{nullptr, 0, 0, 0};
};

}  // namespace picture_library
