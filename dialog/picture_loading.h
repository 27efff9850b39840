#pragma once
// Reading and decoding the pictures of the lookup dialog.

#include <windows.h>

#include "framework/wide_string.h"

// Decodes picture data (GIF) with the system's OLE picture loader into a
// bitmap of the caller's own, or null. The block is handed to a memory stream
// that frees it, whatever the outcome.
HBITMAP DecodePictureBlock(HGLOBAL hBlock, DWORD nBytes);

// The GIF resource of an index position as a new movable block of *pnBytes,
// or null.
// *pbNoMemory is set when the resource exists but no block could be had.
HGLOBAL CopyLibraryPicture(HMODULE hLibrary, size_t nPosition, DWORD* pnBytes, bool* pbNoMemory);

// The file's whole content as a new movable block, or null.
HGLOBAL ReadPictureFile(const CString& strPath, DWORD* pnBytes);

// The name stem of a character's picture in the picture folder: the
// character itself where a file name may hold it, else empty.
CString PictureFileStem(const CString& strChar);
