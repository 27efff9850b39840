#pragma once
// Decoding picture data into a bitmap for the image holder, as the plug-in
// and the library tools both do it.

#include <windows.h>

// Decodes picture data (GIF) with the system's OLE picture loader into a
// bitmap of the caller's own, or null. The block is handed to a memory stream
// that frees it, whatever the outcome.
HBITMAP DecodePictureBlock(HGLOBAL hBlock, DWORD nBytes);
