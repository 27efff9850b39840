#include "framework/movable_block.h"

#include <cstring>

HGLOBAL CopyToMovableBlock(const void* pData, size_t nBytes)
{
    HGLOBAL hBlock = ::GlobalAlloc(GMEM_MOVEABLE, nBytes);
    if (hBlock == nullptr)
        return nullptr;
    void* pBlock = ::GlobalLock(hBlock);
    if (pBlock == nullptr) {
        ::GlobalFree(hBlock);
        return nullptr;
    }
    std::memcpy(pBlock, pData, nBytes);
    ::GlobalUnlock(hBlock);
    return hBlock;
}
