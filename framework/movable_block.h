#pragma once
// Movable memory blocks, as the system's stream, clipboard and picture calls
// take them, each made and handed on by its owner.

#include <windows.h>

#include <cstddef>

#include "framework/scoped_handle.h"

// A new movable block of nBytes that fill(pBytes) fills while it is locked,
// then unlocked; empty, with nothing left allocated, when it cannot be had
// or fill returns false.
template <class Fill>
CScopedMovableBlock MakeMovableBlock(size_t nBytes, Fill fill)
{
    CScopedMovableBlock block(::GlobalAlloc(GMEM_MOVEABLE, nBytes));
    void* pBytes = block.IsValid() ? ::GlobalLock(block.Get()) : nullptr;
    if (pBytes == nullptr)
        return CScopedMovableBlock();
    const bool bFilled = fill(pBytes);
    ::GlobalUnlock(block.Get());
    return bFilled ? std::move(block) : CScopedMovableBlock();
}

// A new movable block holding a copy of the bytes, unlocked; empty when it
// cannot be had.
CScopedMovableBlock CopyToMovableBlock(const void* pData, size_t nBytes);
