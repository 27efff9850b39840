#include "tools/picture_library/reader/file_resources.h"

#include <algorithm>

#include "pictures/library_headers.h"

namespace picture_library {

FileResources::FileResources(const unsigned char* pFile, size_t nBytes)
{
    const size_t nHead = std::min(nBytes, pictures::kLibraryHeadBytes);
    if (pictures::CheckLibraryHeaders(pFile, nHead, nBytes) != pictures::LibraryHeaders::Fit)
        return;
    const pictures::ResourceSectionPlace place = pictures::LocateResourceSection(pFile, nHead);
    // The header check has bounded every section's raw data by the file;
    // what the walk is given is no more than that.
    if (!place.bFound || place.nFileAt > nBytes || nBytes - place.nFileAt < place.nBytes)
        return;
    m_pSection = pFile + place.nFileAt;
    m_tree = pictures::ResourceTree(m_pSection, place.nBytes, place.nRva, place.nDirectoryAt);
}

pictures::ResourceBytes FileResources::Find(std::uint16_t nId, const wchar_t* pszType) const
{
    pictures::ResourceBytes bytes;
    if (!IsLibrary())
        return bytes;
    const pictures::TreeEntry entry = m_tree.Find(pszType, nId);
    switch (entry.state) {
    case pictures::TreeEntryState::Found:
        bytes.state = pictures::ResourceState::Found;
        bytes.pData = m_pSection + entry.nAt;
        bytes.nBytes = entry.nBytes;
        break;
    case pictures::TreeEntryState::Damaged:
        bytes.state = pictures::ResourceState::Outside;
        break;
    case pictures::TreeEntryState::Missing:
        break;
    }
    return bytes;
}

std::uint32_t FileResources::DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const
{
    return IsLibrary() ? m_tree.Find(pszType, nId).nDeclaredBytes : 0;
}

}  // namespace picture_library
