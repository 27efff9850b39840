#pragma once
// Movable memory blocks, as the system's stream, clipboard and picture calls
// take them, each made and handed on by its owner.

#include <windows.h>

#include <cstddef>

#include "framework/scoped_handle.h"

// A new movable block of nBytes that fill(pBytes) fills while it is locked,
// then unlocked; empty, with nothing left allocated, when it cannot be had
// or fill returns false.
// The bytes of a movable block, locked for the object's lifetime and then
// unlocked, on every way out; the block stays its owner's. Bytes() is null
// when the block cannot be locked. (Not a kind of CScopedHandle: the lock
// has two parts, the block to unlock and the bytes it gave.)
class CMovableBlockLock {
public:
    explicit CMovableBlockLock(HGLOBAL hBlock) noexcept
        : m_hBlock(hBlock), m_pBytes(hBlock != nullptr ? ::GlobalLock(hBlock) : nullptr)
    {
    }
    ~CMovableBlockLock()
    {
        if (m_pBytes != nullptr)
            ::GlobalUnlock(m_hBlock);
    }
    CMovableBlockLock(const CMovableBlockLock&) = delete;
    CMovableBlockLock& operator=(const CMovableBlockLock&) = delete;

    [[nodiscard]] void* Bytes() const { return m_pBytes; }

private:
    HGLOBAL m_hBlock;
    void* m_pBytes;
};

template <class Fill>
CScopedMovableBlock MakeMovableBlock(size_t nBytes, Fill fill)
{
    CScopedMovableBlock block(::GlobalAlloc(GMEM_MOVEABLE, nBytes));
    bool bFilled = false;
    {
        const CMovableBlockLock lock(block.Get());
        if (lock.Bytes() == nullptr)
            return CScopedMovableBlock();
        bFilled = fill(lock.Bytes());
    }
    return bFilled ? std::move(block) : CScopedMovableBlock();
}

// A new movable block holding a copy of the bytes, unlocked; empty when it
// cannot be had.
CScopedMovableBlock CopyToMovableBlock(const void* pData, size_t nBytes);
