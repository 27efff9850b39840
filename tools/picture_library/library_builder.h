#pragma once
// Building and reading picture libraries: resource-only DLLs that carry the
// character index ("DAT" 5000) and one "GIF" resource 100 + position per
// indexed character.

#include <windows.h>

#include <string>
#include <vector>

namespace picture_library {

// Positions 0 .. 0xFFFF - 100 have a resource id.
constexpr size_t kMaxCharacters = 0xFFFF - 100 + 1;

struct PictureFile {
    wchar_t ch;
    std::wstring path;
    std::vector<unsigned char> data;
};

struct Outcome {
    bool ok = false;
    std::wstring message;  // what went wrong, for the user
};

// The character a picture file stands for: its name without ".gif" is one
// UTF-16 code unit ("永.gif") or "U+" and 1 to 4 hex digits ("U+003F.gif").
// Returns false for any other name and for U+0000.
bool CharacterOfFileName(const std::wstring& fileName, wchar_t* pch);

// Collects the pictures of the given folders and files, checked: every file
// a GIF, one file per character, at most nMaxCharacters characters.
Outcome CollectPictures(const std::vector<std::wstring>& inputs, std::vector<PictureFile>* pPictures,
                        size_t nMaxCharacters = kMaxCharacters);

// Writes the library: a copy of the empty resource DLL templatePath with the
// index and pictures added, made under a temporary name beside outputPath
// and moved into place only when complete.
Outcome WriteLibrary(const std::wstring& templatePath, const std::wstring& outputPath,
                     std::vector<PictureFile> pictures);

struct IndexEntry {
    wchar_t ch;
    DWORD gifBytes;  // 0 when the library lacks the character's picture
};

// The characters of a library in index order.
Outcome ReadLibrary(const std::wstring& libraryPath, std::vector<IndexEntry>* pEntries);

}  // namespace picture_library
