#pragma once
// Which pictures of a library the plug-in will not show, and why: each is
// looked up and read as the plug-in reads it (the index search, the
// resource's range, the checks made before a decode) and decoded by the
// system, where the program has its decoder.

#include <string>
#include <vector>

#include "tools/picture_library/support/outcome.h"
#include "tools/picture_library/platform/picture_decoding.h"
#include "tools/picture_library/support/progress.h"

namespace picture_library {

struct UnshownPicture {
    size_t nPosition;
    wchar_t ch;
    std::wstring reason;
};

// Fails only when the library cannot be read at all (no module, no index);
// *pnPictures is the index length, *pnWithStrokes the positions whose
// strokes decode. A position with strokes and no GIF shows its strokes; one
// whose strokes do not decode is unshown, with the reason. Without a decoder, the pictures that
// pass every check before a decode count as decoded (whether an animation
// plays to its end is still checked), and *pnNotDecoded says how many they
// are.
Outcome CheckLibrary(const std::wstring& libraryPath, PictureDecoder decoder, ProgressLine* pProgress,
                     size_t* pnPictures, std::vector<UnshownPicture>* pUnshown, size_t* pnNotDecoded,
                     size_t* pnWithStrokes = nullptr);

}  // namespace picture_library
