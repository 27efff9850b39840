#pragma once
// Decoding picture data into a bitmap for the image holder, as the plug-in
// and the library tools both do it.

#include <windows.h>

#include "framework/scoped_handle.h"

// Decodes picture data (GIF) with the system's OLE picture loader into a
// bitmap of the caller's own, or null. The block is handed to a memory stream
// that frees it, or freed here when no stream can be made.
HBITMAP DecodePictureBlock(CScopedMovableBlock block, DWORD nBytes);
