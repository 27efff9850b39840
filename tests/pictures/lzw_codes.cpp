/*
 * Packs LZW codes into bits, then cuts the bytes into length-prefixed sub-blocks. It follows the
 * reader's table only by counting entries, since the count alone decides each code's width. The
 * codes themselves are not checked, so a test can write wrong ones.
 */
#include "tests/pictures/lzw_codes.h"

namespace pictures_test {

std::string PackLzwCodes(unsigned nMinCodeSize, const std::vector<unsigned>& codes, size_t nBlockBytes,
                         bool bTerminated)
{
    const unsigned nClear = 1u << nMinCodeSize;
    unsigned nBits = nMinCodeSize + 1;
    unsigned nNext = nClear + 2;
    bool bFirst = true;
    std::string packed;
    unsigned long nPending = 0;
    unsigned nPendingBits = 0;
    for (unsigned nCode : codes) {
        nPending |= static_cast<unsigned long>(nCode) << nPendingBits;
        nPendingBits += nBits;
        while (nPendingBits >= 8) {
            packed += static_cast<char>(nPending & 0xFF);
            nPending >>= 8;
            nPendingBits -= 8;
        }
        // The table as the reader keeps it: an entry for every code but the
        // first after a clear, the width one bit more when it is full.
        if (nCode == nClear) {
            nBits = nMinCodeSize + 1;
            nNext = nClear + 2;
            bFirst = true;
        } else if (nCode != nClear + 1) {
            if (!bFirst && nNext < 4096)
                ++nNext;
            // For minimum code size 2, the codes 4, 0, 1, 2 bring nNext from 6 to 8, so the next
            // code takes four bits.
            if (nNext >= (1u << nBits) && nBits < 12)
                ++nBits;
            bFirst = false;
        }
    }
    if (nPendingBits > 0)
        packed += static_cast<char>(nPending & 0xFF);

    std::string blocks;
    // nBlockBytes must be 1 to 255: 0 would never advance, and more would not fit the length byte.
    for (size_t at = 0; at < packed.size(); at += nBlockBytes) {
        const std::string block = packed.substr(at, nBlockBytes);
        blocks += static_cast<char>(block.size());
        blocks += block;
    }
    if (bTerminated)
        blocks += '\0';
    return blocks;
}

}  // namespace pictures_test
