#pragma once
// Reading a picture library back the way the plug-in reads it, each
// position's picture looked up by the plug-in's own lookup. The Windows
// program maps it as data with the system's loader and finds resources with
// FindResourceW, every declared range checked against the mapping before it
// is read (library_source_win32.cpp); the native one, which has no loader,
// reads its file and finds resources in it as the loader finds them
// (FileResources, library_source_posix.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pictures/char_index.h"
#include "pictures/gif_frames.h"
#include "pictures/library_lookup.h"
#include "tools/picture_library/reader/library_strokes.h"
#include "tools/picture_library/support/outcome.h"
#include "tools/picture_library/reader/picture_size.h"

namespace picture_library {

// A library as the platform holds it open.
class LibrarySource {
public:
    virtual ~LibrarySource() = default;
    virtual const pictures::LibraryResources& Resources() const = 0;
    // A resource's declared size, unread and unchecked; 0 when there is none.
    virtual std::uint32_t DeclaredSize(std::uint16_t nId, const wchar_t* pszType) const = 0;
};

// The library at path; null when it is no library the platform can open.
std::unique_ptr<LibrarySource> OpenLibrarySource(const std::wstring& path);

class LibraryReader {
public:
    // Opens the library and copies its index; fails when it is no library
    // or has no readable index.
    Outcome Open(const std::wstring& path);

    // The index units before the zero unit that ends it.
    const std::vector<pictures::CodeUnit>& Index() const { return m_index; }

    // The picture of an index position, as the plug-in looks it up.
    pictures::LibraryLookup Picture(size_t nPosition) const;
    // Its resources, for the checks shared with the plug-in.
    const pictures::LibraryResources& Resources() const { return m_source->Resources(); }
    // Its declared size, without reading it; 0 when there is none.
    std::uint32_t DeclaredPictureBytes(size_t nPosition) const;
    // The position's strokes, decoded.
    StrokeLookup Strokes(size_t nPosition) const
    {
        return pictures::LookUpLibraryStrokes(m_source->Resources(), nPosition);
    }

private:
    std::unique_ptr<LibrarySource> m_source;
    std::vector<pictures::CodeUnit> m_index;
};

struct IndexEntry {
    wchar_t ch;
    std::uint32_t gifBytes;  // 0 when the library lacks the character's picture
    PictureSize size;        // as the picture's data declares it
    // Its frames, and how long one play of them lasts in the pane (0 for a
    // still); 0 frames without a GIF picture.
    pictures::PlaySummary play;
    // Whether it has strokes that decode, and how many.
    StrokeState strokes = StrokeState::None;
    size_t nStrokes = 0;
};

// The characters of a library in index order.
Outcome ReadLibrary(const std::wstring& libraryPath, std::vector<IndexEntry>* pEntries);

}  // namespace picture_library
