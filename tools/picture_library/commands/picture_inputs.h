#pragma once
// The pictures and stroke files a build is given: folders (their *.gif and
// *.json files) and single files, listed and checked by name and size before
// any of them is read, so that input which cannot make a library is refused
// at once.

#include <cstddef>
#include <string>
#include <vector>

#include "tools/picture_library/support/outcome.h"

namespace picture_library {

// The character a picture file stands for: its name without ".gif" is one
// UTF-16 code unit ("永.gif") or "U+" and 1 to 4 hex digits ("U+003F.gif").
// Returns false for any other name and for U+0000.
bool CharacterOfFileName(const std::wstring& fileName, wchar_t* pch);

// The same for a stroke file: "永.json", "U+6C38.json".
bool CharacterOfStrokeFileName(const std::wstring& fileName, wchar_t* pch);

// A name of one surrogate code unit, half of a character beyond U+FFFF:
// the unit itself ("\xD840.gif", where a file name may hold one) or "U+D800"
// to "U+DFFF". A library holds only characters, never such a half.
bool NamesSurrogateCodeUnit(const std::wstring& fileName);

// A name of one character beyond U+FFFF: a surrogate pair ("𠀀.gif",
// "𠀀.json") or "U+" and 5 or 6 hex digits up to U+10FFFF. Only the picture
// folder can hold such a picture under its own name.
bool NamesCharacterBeyondTheBmp(const std::wstring& fileName);

// One character of the library: its GIF picture, its stroke file, or both.
struct PictureSource {
    wchar_t ch;
    std::wstring path;        // the GIF picture; empty: none
    size_t nBytes;            // as listed
    std::wstring strokePath;  // the stroke file; empty: none
    size_t nStrokeBytes = 0;  // as listed

    bool HasPicture() const { return !path.empty(); }
    bool HasStrokes() const { return !strokePath.empty(); }
};

struct ListingOptions {
    size_t nMaxCharacters;
    bool bKeepGoing = false;  // report every file's problem, not only the first
};

// The characters of the inputs in index order (ascending unsigned code
// unit), checked: every name one character, at most one GIF and one stroke
// file per character, sizes the plug-in reads, at least one and at most
// nMaxCharacters characters.
Outcome ListPictures(const std::vector<std::wstring>& inputs, const ListingOptions& options,
                     std::vector<PictureSource>* pSources);

// "U+6C38"
std::wstring CodePointText(wchar_t ch);

// A block folder holds the pictures of 256 code points, U+4E00 to U+4EFF
// in "U+4Exx": the layout extract --by-block writes, so that no folder holds
// more than 256 files (Wine scans a whole folder for every file made in it).
std::wstring BlockFolderName(wchar_t ch);
bool IsBlockFolderName(const std::wstring& name);

}  // namespace picture_library
