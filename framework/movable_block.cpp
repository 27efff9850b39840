/*
 * The fill step always succeeds, so only a failed allocation or lock gives an empty result.
 */
#include "framework/movable_block.h"

#include <cstring>

CScopedMovableBlock CopyToMovableBlock(const void* pData, size_t nBytes)
{
    return MakeMovableBlock(nBytes, [&](void* pBytes) {
        std::memcpy(pBytes, pData, nBytes);
        return true;
    });
}
