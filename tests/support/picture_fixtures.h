#pragma once
// Picture libraries and base folders for tests: libraries are written by the
// builder's own code (tools/picture_library) from the fixture GIFs, each of
// which has a size of its own, so that the size of the picture loaded tells
// which one it was.

#include <windows.h>

#include <string>
#include <vector>

#include "lumbek.h"
#include "tests/support/paths.h"

namespace test_support {

// The bytes of a fixture GIF ("red_3x5" for $LUMBEK_FIXTURES/gifs/red_3x5.gif).
std::string FixtureGif(const std::wstring& name);
// Its width and height, as the name gives them.
SIZE FixtureGifSize(const std::wstring& name);

struct LibraryPicture {
    wchar_t ch;
    std::wstring fixture;  // a fixture GIF name
};

// Writes a picture library with the builder; true when it succeeded.
bool BuildPictureLibrary(const std::wstring& path, const std::vector<LibraryPicture>& pictures);

// Adds or replaces a resource of a built library (in the builder's
// language). Wine's resource update can neither remove a resource nor write
// an empty one: libraries that need those are made otherwise.
bool SetLibraryResource(const std::wstring& path, const wchar_t* pszType, WORD nId, const std::string& data);

// The character index bytes for these code units, as written: no terminator
// is added.
std::string IndexBytes(const std::vector<WORD>& units);

// A host's base folder in a scratch folder: <base>\plugin and
// <base>\plugin\compose exist.
class BaseFolder {
public:
    BaseFolder();
    const std::wstring& Path() const { return m_scratch.Path(); }
    std::wstring Plugin(const std::wstring& name) const { return Path() + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" + name; }
    std::wstring Compose(const std::wstring& name) const
    {
        return Path() + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_FOLDER L"\\" + name;
    }
    // Copies a fixture GIF into the picture folder under a file name.
    bool AddFolderPicture(const std::wstring& fileName, const std::wstring& fixture) const;

private:
    ScratchFolder m_scratch;
};

}  // namespace test_support
