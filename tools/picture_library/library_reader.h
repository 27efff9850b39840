#pragma once
// Reading a picture library back the way the plug-in reads it: mapped as
// data by the system's loader, resources found by FindResourceW, every
// declared range checked against the mapping before it is read, and each
// position's picture looked up by the plug-in's own lookup.

#include <windows.h>

#include <string>
#include <vector>

#include "library/module_resources.h"
#include "pictures/gif_frames.h"
#include "pictures/library_lookup.h"
#include "tools/picture_library/outcome.h"
#include "tools/picture_library/picture_size.h"

namespace picture_library {

class MappedLibrary {
public:
    MappedLibrary() = default;

    // Maps the library and copies its index; fails when it is no module or
    // has no readable index.
    Outcome Open(const std::wstring& path);

    // The index units before the zero unit that ends it.
    const std::vector<WORD>& Index() const { return m_index; }

    // The picture of an index position, as the plug-in looks it up.
    pictures::LibraryLookup Picture(size_t nPosition) const;
    // Its resources, for the checks shared with the native tools.
    CModuleResources Resources() const { return CModuleResources(m_library.Get()); }
    // Its declared size, without reading it; 0 when there is none.
    DWORD DeclaredPictureBytes(size_t nPosition) const;

private:
    CScopedModule m_library;
    std::vector<WORD> m_index;
};

struct IndexEntry {
    wchar_t ch;
    DWORD gifBytes;  // 0 when the library lacks the character's picture
    PictureSize size;  // as the picture's data declares it
    // Its frames, and how long one play of them lasts in the pane (0 for a
    // still); 0 frames without a GIF picture.
    pictures::PlaySummary play;
};

// The characters of a library in index order.
Outcome ReadLibrary(const std::wstring& libraryPath, std::vector<IndexEntry>* pEntries);

}  // namespace picture_library
