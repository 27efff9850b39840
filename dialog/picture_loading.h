#pragma once
// Decoding the lookup dialog's pictures; where they come from is
// picture_source.h.

#include <windows.h>

// Decodes picture data (GIF) with the system's OLE picture loader into a
// bitmap of the caller's own, or null. The block is handed to a memory stream
// that frees it, whatever the outcome.
HBITMAP DecodePictureBlock(HGLOBAL hBlock, DWORD nBytes);
