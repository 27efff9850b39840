#pragma once
// Writing a library's pictures back out as files, so that a library whose
// sources are lost can be changed and built again.

#include <string>

#include "tools/picture_library/support/outcome.h"
#include "tools/picture_library/support/progress.h"

namespace picture_library {

enum class ExtractLayout {
    Flat,     // every file in the folder
    ByBlock,  // in block folders, U+4Exx for U+4E00 to U+4EFF
};

enum class ExtractNames {
    Codes,       // U+XXXX.gif, as a build reads them
    Characters,  // 字.gif, as the picture folder wants them (U+XXXX.gif where no name can hold one)
};

// Writes the picture of every index position into folder as U+XXXX.gif
// and its strokes as U+XXXX.json (WriteStrokeJson: a build from the folder
// gives the same library), made when missing, flat or in block folders.
// Everything is checked before the first file is written: a file of one of
// those names already there, a character the index holds twice, a picture
// whose declared range leaves the library, strokes that do not decode.
// After a failed write, the files written so far are removed again.
// *pnWritten counts the pictures, *pnStrokeFiles the stroke files;
// positions with neither are skipped and counted in *pnSkipped.
Outcome ExtractLibrary(const std::wstring& libraryPath, const std::wstring& folder, ExtractLayout layout,
                       ProgressLine* pProgress, size_t* pnWritten, size_t* pnSkipped, size_t* pnStrokeFiles,
                       ExtractNames names = ExtractNames::Codes);

}  // namespace picture_library
