#include "tools/picture_library/library_reader.h"

#include "pictures/char_index.h"
#include "pictures/gif_frames.h"
#include "pictures/library_format.h"

namespace picture_library {

namespace {

// As a message names it: "DAT" 5000.
std::wstring CharIndexName()
{
    return L"\"" + std::wstring(pictures::kCharIndexType) + L"\" " + std::to_wstring(IDR_CHAR_INDEX);
}

}  // namespace

Outcome MappedLibrary::Open(const std::wstring& path)
{
    m_library = MapLibraryAsData(path.c_str());
    if (!m_library.IsValid())
        return Outcome::Failure(L"not a library: " + path);
    const pictures::ResourceBytes index = pictures::FindCharIndex(CModuleResources(m_library.Get()));
    switch (index.state) {
    case pictures::ResourceState::Found: {
        const WORD* pUnits = static_cast<const WORD*>(index.pData);
        m_index.assign(pUnits, pUnits + pictures::CharIndexLength(pUnits, index.nBytes / sizeof(WORD)));
        return Outcome::Success();
    }
    case pictures::ResourceState::Outside:
        return Outcome::Failure(L"the character index (" + CharIndexName() + L") lies outside the file: " + path);
    case pictures::ResourceState::Missing:
        break;
    }
    return Outcome::Failure(L"no character index (" + CharIndexName() + L") in " + path);
}

pictures::LibraryLookup MappedLibrary::Picture(size_t nPosition) const
{
    return pictures::LookUpLibraryPicture(CModuleResources(m_library.Get()), nPosition);
}

DWORD MappedLibrary::DeclaredPictureBytes(size_t nPosition) const
{
    if (!pictures::HasPictureResourceId(nPosition))
        return 0;
    return CModuleResources(m_library.Get()).DeclaredSize(pictures::PictureResourceId(nPosition), pictures::kPictureType);
}

Outcome ReadLibrary(const std::wstring& libraryPath, std::vector<IndexEntry>* pEntries)
{
    pEntries->clear();
    MappedLibrary library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;
    for (size_t p = 0; p < library.Index().size(); ++p) {
        IndexEntry entry{static_cast<wchar_t>(library.Index()[p]), library.DeclaredPictureBytes(p), {}, {}};
        // Only a picture whose range lies in the file is read, for its header
        // and its frames.
        const pictures::LibraryLookup lookup = library.Picture(p);
        if (lookup.pData != nullptr) {
            entry.size = SizeOfPicture(lookup.pData, lookup.nBytes);
            entry.play = pictures::SummarisePlay(static_cast<const std::uint8_t*>(lookup.pData), lookup.nBytes);
        }
        pEntries->push_back(entry);
    }
    return outcome;
}

}  // namespace picture_library
