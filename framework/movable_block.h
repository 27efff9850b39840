#pragma once
// Movable memory blocks, as the system's stream and picture calls take them.

#include <windows.h>

#include <cstddef>

// A new movable block holding a copy of the bytes, unlocked; null, with
// nothing left allocated, when it cannot be had.
HGLOBAL CopyToMovableBlock(const void* pData, size_t nBytes);
