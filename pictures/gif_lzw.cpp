#include "pictures/gif_lzw.h"

#include <cstdint>

namespace pictures {

namespace {

constexpr unsigned kMaxCodeBits = 12;
constexpr unsigned kTableSize = 1u << kMaxCodeBits;

// Codes read least significant bit first across the data sub-blocks.
class CodeReader {
public:
    CodeReader(const unsigned char* pData, size_t nBytes) : m_pData(pData), m_nBytes(nBytes) {}

    // False when the sub-blocks end first: at their empty block, or at the
    // end of the data.
    bool Read(unsigned nBits, unsigned* pCode)
    {
        while (m_nBitCount < nBits) {
            if (m_nBlockLeft == 0 && !NextBlock())
                return false;
            m_nBits |= static_cast<std::uint32_t>(m_pData[m_nPos++]) << m_nBitCount;
            m_nBitCount += 8;
            --m_nBlockLeft;
        }
        *pCode = m_nBits & ((1u << nBits) - 1);
        m_nBits >>= nBits;
        m_nBitCount -= nBits;
        return true;
    }
    // The end of the sub-block that the last byte read came from.
    size_t BlockEnd() const { return m_nPos + m_nBlockLeft; }

private:
    bool NextBlock()
    {
        if (m_nPos >= m_nBytes || m_pData[m_nPos] == 0)
            return false;
        const size_t nLength = m_pData[m_nPos];
        if (nLength > m_nBytes - m_nPos - 1)
            return false;
        ++m_nPos;
        m_nBlockLeft = nLength;
        return true;
    }

    const unsigned char* m_pData;
    size_t m_nBytes;
    size_t m_nPos = 0;
    size_t m_nBlockLeft = 0;
    std::uint32_t m_nBits = 0;
    unsigned m_nBitCount = 0;
};

// The string table: each entry is an earlier entry plus one index.
struct StringTable {
    std::uint16_t prefix[kTableSize];
    std::uint16_t length[kTableSize];
    unsigned char suffix[kTableSize];
    unsigned char first[kTableSize];
};

// Writes the string of nCode at pOut, from its end back to its start.
void WriteString(const StringTable& table, unsigned nCode, unsigned nLiterals, unsigned char* pOut)
{
    unsigned char* p = pOut + table.length[nCode] - 1;
    while (nCode >= nLiterals) {
        *p-- = table.suffix[nCode];
        nCode = table.prefix[nCode];
    }
    *p = static_cast<unsigned char>(nCode);
}

}  // namespace

LzwOutcome DecodeGifLzw(unsigned nMinCodeSize, const unsigned char* pSubBlocks, size_t nBytes, size_t nPixels,
                        unsigned char* pPixels, unsigned nColours)
{
    LzwOutcome outcome;
    if (nMinCodeSize < 1 || nMinCodeSize > 8) {
        outcome.damage = LzwDamage::CodeSize;
        return outcome;
    }
    const unsigned nClear = 1u << nMinCodeSize;
    const unsigned nEnd = nClear + 1;
    StringTable table;
    for (unsigned i = 0; i < nClear; ++i) {
        table.length[i] = 1;
        table.first[i] = static_cast<unsigned char>(i);
    }

    CodeReader reader(pSubBlocks, nBytes);
    unsigned nBits = nMinCodeSize + 1;
    unsigned nNext = nClear + 2;
    unsigned nPrevious = kTableSize;  // none since the last clear code
    size_t nDone = 0;
    size_t nClears = 0;
    for (;;) {
        unsigned nCode = 0;
        if (!reader.Read(nBits, &nCode)) {
            outcome.damage = LzwDamage::NoEndCode;
            return outcome;
        }
        if (nCode == nClear) {
            if (++nClears > nDone + 1) {
                outcome.damage = LzwDamage::ClearFlood;
                return outcome;
            }
            nBits = nMinCodeSize + 1;
            nNext = nClear + 2;
            nPrevious = kTableSize;
            continue;
        }
        if (nCode == nEnd) {
            outcome.damage = nDone == nPixels ? LzwDamage::None : LzwDamage::TooFewPixels;
            outcome.nDataBytes = reader.BlockEnd();
            return outcome;
        }
        // The first code after a clear is an index; later ones name a
        // string the table holds, or the one it is about to get.
        const bool bFirst = nPrevious == kTableSize;
        if ((bFirst && nCode >= nClear) || nCode > nNext || (nCode == nNext && nNext == kTableSize)) {
            outcome.damage = LzwDamage::CodeOutOfRange;
            return outcome;
        }
        // Every index the data gives is a literal code's: the table's
        // strings are made of earlier literals.
        if (nCode < nClear && nCode >= nColours) {
            outcome.damage = LzwDamage::IndexPastTable;
            return outcome;
        }
        if (!bFirst && nNext < kTableSize) {
            // The new entry: the previous string and the first index of this
            // one (of the previous one when this code is the new entry).
            table.prefix[nNext] = static_cast<std::uint16_t>(nPrevious);
            table.suffix[nNext] = table.first[nCode == nNext ? nPrevious : nCode];
            table.first[nNext] = table.first[nPrevious];
            table.length[nNext] = static_cast<std::uint16_t>(table.length[nPrevious] + 1);
            ++nNext;
        }
        // One bit more once the next entry needs it. Tested after the first
        // code too, which matters only for code size 1, whose first entry
        // already needs three bits.
        if (nNext >= (1u << nBits) && nBits < kMaxCodeBits)
            ++nBits;
        const size_t nLength = table.length[nCode];
        if (nLength > nPixels - nDone) {
            outcome.damage = LzwDamage::TooManyPixels;
            return outcome;
        }
        if (pPixels != nullptr)
            WriteString(table, nCode, nClear, pPixels + nDone);
        nDone += nLength;
        nPrevious = nCode;
    }
}

}  // namespace pictures
