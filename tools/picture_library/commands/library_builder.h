#pragma once
// Building picture libraries: resource-only DLLs that carry the character
// index ("DAT" 5000) and, for each indexed character, its "GIF" resource
// 100 + position, its "STROKES" resource of the same id, or both, written
// directly in time proportional to the pictures' bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/library_format.h"
#include "tools/picture_library/platform/file_system.h"
#include "tools/picture_library/support/outcome.h"
#include "tools/picture_library/platform/picture_decoding.h"
#include "tools/picture_library/commands/picture_inputs.h"
#include "tools/picture_library/support/progress.h"
#include "tools/picture_library/pe_writer/resource_image.h"

namespace picture_library {

constexpr size_t kMaxCharacters = pictures::kMaxLibraryCharacters;
// How many characters a build can be given: U+0001 to U+FFFF without the
// 2,048 surrogate code units, fewer than the resource ids allow.
constexpr size_t kMostNamedCharacters = 0xFFFF - 0x800;
static_assert(kMostNamedCharacters == 63487 && kMostNamedCharacters < kMaxCharacters, "the real ceiling");

struct BuildOptions {
    bool bKeepGoing = false;  // list every refused file, not only the first
    bool bDecode = false;     // also decode every picture as the plug-in does
    // What decodes them: the system's decoder on Windows. Natively there is
    // none, and the checks made before a decode are all that bDecode runs.
    PictureDecoder decoder = nullptr;
    size_t nMaxCharacters = kMaxCharacters;
    // The library as it was when the build began: it is replaced only if
    // it is still so when the new one is complete (StampOf).
    FileStamp destination;
};

// Builds a library from folders (their *.gif and *.json files) and single
// GIF and stroke files. Names, duplicates, sizes and the count are checked
// before any file is read; then each stroke file must pass the stroke
// reader (it is stored encoded), and each picture must be a GIF that passes
// the plug-in's checks made before a decode (and, with bDecode, decode to a
// bitmap). Nothing is written unless every file passes. *pnNotDecoded:
// with bDecode and no decoder, the pictures that passed every check and
// were not decoded; *pnWithStrokes: the characters given strokes.
Outcome BuildLibrary(const std::vector<std::wstring>& inputs, const std::wstring& outputPath,
                     const BuildOptions& options, ProgressLine* pProgress, size_t* pnCharacters,
                     size_t* pnNotDecoded = nullptr, size_t* pnWithStrokes = nullptr);

struct PictureFile {
    wchar_t ch;
    std::wstring path;
    std::vector<unsigned char> data;
};

// Writes a library of these pictures as they are, unchecked, in any order
// (one per character): for tests and tools that make libraries, damaged
// ones included, from bytes in memory.
Outcome WriteLibrary(const std::wstring& outputPath, std::vector<PictureFile> pictures,
                     std::uint32_t nFileAlignment = kFileAlignment);

}  // namespace picture_library
