#include "tools/picture_library/library_reader.h"

#include "pictures/char_index.h"

namespace picture_library {

MappedLibrary::~MappedLibrary()
{
    if (m_hLibrary != nullptr)
        FreeLibrary(m_hLibrary);
}

Outcome MappedLibrary::Open(const std::wstring& path)
{
    m_hLibrary =
        LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (m_hLibrary == nullptr)
        return Outcome::Failure(L"not a library: " + path);
    const void* pData = nullptr;
    DWORD nBytes = 0;
    switch (LockLibraryResource(m_hLibrary, MAKEINTRESOURCEW(IDR_CHAR_INDEX), kCharIndexType, &pData, &nBytes)) {
    case ResourceLookup::Found: {
        const WORD* pUnits = static_cast<const WORD*>(pData);
        m_index.assign(pUnits, pUnits + pictures::CharIndexLength(pUnits, nBytes / sizeof(WORD)));
        return Outcome::Success();
    }
    case ResourceLookup::Outside:
        return Outcome::Failure(L"the character index (\"DAT\" 5000) lies outside the file: " + path);
    case ResourceLookup::Missing:
        break;
    }
    return Outcome::Failure(L"no character index (\"DAT\" 5000) in " + path);
}

ResourceLookup MappedLibrary::Picture(size_t nPosition, const void** ppData, DWORD* pnBytes) const
{
    if (nPosition > kLastPositionWithId)
        return ResourceLookup::Missing;
    return LockLibraryResource(m_hLibrary, MAKEINTRESOURCEW(GIF_ID_BASE + nPosition), kPictureType, ppData,
                               pnBytes);
}

DWORD MappedLibrary::DeclaredPictureBytes(size_t nPosition) const
{
    if (nPosition > kLastPositionWithId)
        return 0;
    HRSRC hInfo = FindResourceW(m_hLibrary, MAKEINTRESOURCEW(GIF_ID_BASE + nPosition), kPictureType);
    return hInfo != nullptr ? SizeofResource(m_hLibrary, hInfo) : 0;
}

Outcome ReadLibrary(const std::wstring& libraryPath, std::vector<IndexEntry>* pEntries)
{
    pEntries->clear();
    MappedLibrary library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;
    for (size_t p = 0; p < library.Index().size(); ++p)
        pEntries->push_back(IndexEntry{static_cast<wchar_t>(library.Index()[p]), library.DeclaredPictureBytes(p)});
    return outcome;
}

}  // namespace picture_library
