#pragma once
// Where the dialog's pictures come from: the picture library, tried by name
// in order, with the dialog's own copy of its index, or the picture folder.

#include <windows.h>

#include <cstddef>

#include "framework/scoped_handle.h"
#include "framework/wide_string.h"
#include "lumbek.h"

// The libraries tried in order under the base directory's plugin folder: a
// later one only when the one before cannot be mapped at all.
inline constexpr const wchar_t* kPictureLibraryNames[] = {LUMBEK_PICTURE_LIBRARY, LUMBEK_FALLBACK_PICTURE_LIBRARY};

// A picture as read for a lookup: what the decoder is given, and the
// picture's own bytes (what copying the picture puts on the clipboard, and
// what an animation plays).
struct PictureRead {
    CScopedMovableBlock decoder;
    DWORD nDecoderBytes = 0;
    CScopedMovableBlock own;
    DWORD nOwnBytes = 0;
};

enum class LibraryPicture {
    Copied,   // *pRead holds both blocks
    Missing,  // the library has no picture for the position: the folder's turn
    Refused,  // the picture is there but corrupt, or no memory for its copy
};
// An index position's picture resource, copied, and what the decoder is
// given of it, once its range, its declared sizes and its data have been
// proven (pictures/picture_check.h): a GIF's first frame rebuilt alone, or
// a BMP as it is.
LibraryPicture CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, PictureRead* pRead);

// The file's content read, and what the decoder is given of it, as for a
// library picture; false, with nothing kept, when the file is larger than
// any picture may be or its content does not pass the checks.
bool ReadPictureFile(const CString& strPath, PictureRead* pRead);

// The name stem of a character's picture in the picture folder: the
// character itself (a surrogate pair whole) where a file name may hold it,
// else empty.
CString PictureFileStem(const CString& strChar);
