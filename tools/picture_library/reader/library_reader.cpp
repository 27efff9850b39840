#include "tools/picture_library/reader/library_reader.h"

#include <cstddef>

#include "pictures/char_index.h"
#include "pictures/library_format.h"
#include "tools/picture_library/platform/file_system.h"

namespace picture_library {

namespace {

// As a message names it: "DAT" 5000.
std::wstring CharIndexName()
{
    return L"\"" + std::wstring(pictures::kCharIndexType) + L"\" " + std::to_wstring(IDR_CHAR_INDEX);
}

// The units before the first zero unit, by the rule the plug-in copies
// its index by (pictures::CharIndex), so that the tool lists what a lookup
// can find, and no more.
std::vector<pictures::CodeUnit> IndexUnits(const pictures::ResourceBytes& index)
{
    const pictures::CharIndex copy = pictures::CharIndex::CopiedFrom(index.pData, index.nBytes);
    const std::vector<pictures::CodeUnit>& units = copy.CopiedUnits();
    return std::vector<pictures::CodeUnit>(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(copy.Length()));
}

}  // namespace

Outcome LibraryReader::Open(const std::wstring& path)
{
    m_index.clear();
    // Only a regular file is opened: a FIFO or a device would block or
    // never end.
    const PathInfo info = InfoOf(path);
    switch (info.kind) {
    case PathKind::Missing:
        return Outcome::Failure(L"no such file: " + path);
    case PathKind::Folder:
        return Outcome::Failure(L"a folder, not a library: " + path);
    case PathKind::Other:
        return Outcome::Failure(L"not a regular file (a FIFO, a device?), not opened: " + path);
    case PathKind::File:
        break;
    }
    if (info.nBytes == 0)
        return Outcome::Failure(L"not a library (an empty file): " + path);
    m_source = OpenLibrarySource(path);
    if (m_source == nullptr)
        return Outcome::Failure(L"not a library: " + path);
    const pictures::ResourceBytes index = pictures::FindCharIndex(m_source->Resources());
    switch (index.state) {
    case pictures::ResourceState::Found:
        m_index = IndexUnits(index);
        return Outcome::Success();
    case pictures::ResourceState::Outside:
        return Outcome::Failure(L"the character index (" + CharIndexName() +
                                L") is damaged: its entry or data lies outside the library's resources: " + path);
    case pictures::ResourceState::Missing:
        break;
    }
    return Outcome::Failure(L"no character index (" + CharIndexName() + L") in " + path);
}

pictures::LibraryLookup LibraryReader::Picture(size_t nPosition) const
{
    return pictures::LookUpLibraryPicture(m_source->Resources(), nPosition);
}

std::uint32_t LibraryReader::DeclaredPictureBytes(size_t nPosition) const
{
    if (!pictures::HasPictureResourceId(nPosition))
        return 0;
    return m_source->DeclaredSize(pictures::PictureResourceId(nPosition), pictures::kPictureType);
}

Outcome ReadLibrary(const std::wstring& libraryPath, std::vector<IndexEntry>* pEntries)
{
    pEntries->clear();
    LibraryReader library;
    Outcome outcome = library.Open(libraryPath);
    if (!outcome.ok)
        return outcome;
    for (size_t p = 0; p < library.Index().size(); ++p) {
        IndexEntry entry{static_cast<wchar_t>(library.Index()[p]), library.DeclaredPictureBytes(p), {}, {}, {}, 0};
        // Only a picture whose range lies in the file is read, for its header
        // and its frames.
        const pictures::LibraryLookup lookup = library.Picture(p);
        if (lookup.pData != nullptr) {
            entry.size = SizeOfPicture(lookup.pData, lookup.nBytes);
            entry.play = pictures::SummarisePlay(static_cast<const std::uint8_t*>(lookup.pData), lookup.nBytes);
        }
        const StrokeLookup strokes = library.Strokes(p);
        entry.strokes = strokes.state;
        entry.nStrokes = strokes.strokes.strokes.size();
        pEntries->push_back(entry);
    }
    return outcome;
}

}  // namespace picture_library
