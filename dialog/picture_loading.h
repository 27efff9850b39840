#pragma once
// Reading and decoding the pictures of the lookup dialog.

#include <windows.h>

#include "framework/wide_string.h"

// Decodes picture data (GIF) with the system's OLE picture loader into a
// bitmap of the caller's own, or null. The block is handed to a memory stream
// that frees it, whatever the outcome.
HBITMAP DecodePictureBlock(HGLOBAL hBlock, DWORD nBytes);

enum class LibraryPicture {
    Copied,   // *phBlock holds a copy of *pnBytes
    Missing,  // the library has no picture for the position: the folder's turn
    Refused,  // the picture is there but corrupt, or no memory for its copy
};
// The picture resource of an index position, copied into a new movable
// block once its range and its declared size have been checked.
LibraryPicture CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, HGLOBAL* phBlock, DWORD* pnBytes);

// The file's whole content as a new movable block, or null: also when it is
// larger than any picture may be, or its content does not pass the checks
// made before a decode.
HGLOBAL ReadPictureFile(const CString& strPath, DWORD* pnBytes);

// The name stem of a character's picture in the picture folder: the
// character itself where a file name may hold it, else empty.
CString PictureFileStem(const CString& strChar);
