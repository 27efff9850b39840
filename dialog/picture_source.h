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

enum class LibraryPicture {
    Copied,   // *pBlock holds a copy of *pnBytes
    Missing,  // the library has no picture for the position: the folder's turn
    Refused,  // the picture is there but corrupt, or no memory for its copy
};
// The picture resource of an index position, copied into a new movable
// block once its range and its declared size have been checked.
LibraryPicture CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, CScopedMovableBlock* pBlock, DWORD* pnBytes);

// The file's whole content as a new movable block, or empty: also when it is
// larger than any picture may be, or its content does not pass the checks
// made before a decode.
CScopedMovableBlock ReadPictureFile(const CString& strPath, DWORD* pnBytes);

// The name stem of a character's picture in the picture folder: the
// character itself (a surrogate pair whole) where a file name may hold it,
// else empty.
CString PictureFileStem(const CString& strChar);
