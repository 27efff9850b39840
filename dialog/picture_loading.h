#pragma once
// Reading and decoding the pictures of the lookup dialog.

#include <windows.h>

#include "dialog/picture_source.h"
#include "framework/wide_string.h"

// Decodes picture data (GIF) with the system's OLE picture loader into a
// bitmap of the caller's own, or null. The block is handed to a memory stream
// that frees it, whatever the outcome.
HBITMAP DecodePictureBlock(HGLOBAL hBlock, DWORD nBytes);

// CopyLibraryPicture, ReadPictureFile and PictureFileStem: see picture_source.h.
