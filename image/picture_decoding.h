#pragma once
// Decoding proven picture data into a bitmap for the image holder, with the
// system's decoder, as the dialog's picture loading does it.

#include <windows.h>

#include "framework/scoped_handle.h"

// Decodes picture data (GIF) with the system's OLE picture loader into a
// bitmap of the caller's own, or null. The block is handed to a memory stream
// that frees it, or freed here when no stream can be made.
HBITMAP DecodePictureBlock(CScopedMovableBlock block, DWORD nBytes);
