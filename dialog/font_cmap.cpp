#include "dialog/font_cmap.h"

namespace {

// Big-endian reads inside [0, nBytes); false when the field does not fit.
class TableReader {
public:
    TableReader(const std::uint8_t* p, std::size_t n) : m_p(p), m_n(n) {}

    bool U16(std::size_t nAt, std::uint32_t& n) const
    {
        if (nAt > m_n || m_n - nAt < 2)
            return false;
        n = (std::uint32_t{m_p[nAt]} << 8) | m_p[nAt + 1];
        return true;
    }
    bool U32(std::size_t nAt, std::uint32_t& n) const
    {
        std::uint32_t nHigh = 0;
        std::uint32_t nLow = 0;
        if (!U16(nAt, nHigh) || !U16(nAt + 2, nLow))
            return false;
        n = (nHigh << 16) | nLow;
        return true;
    }

private:
    const std::uint8_t* m_p;
    std::size_t m_n;
};

std::uint32_t Format4Glyph(const TableReader& t, std::size_t nAt, std::uint32_t nCodePoint)
{
    std::uint32_t nSegCountX2 = 0;
    if (nCodePoint > 0xFFFF || !t.U16(nAt + 6, nSegCountX2))
        return 0;
    const std::size_t nEnds = nAt + 14;
    const std::size_t nStarts = nEnds + nSegCountX2 + 2;
    const std::size_t nDeltas = nStarts + nSegCountX2;
    const std::size_t nRangeOffsets = nDeltas + nSegCountX2;
    for (std::size_t nSeg = 0; nSeg < nSegCountX2 / 2; ++nSeg) {
        std::uint32_t nEnd = 0;
        if (!t.U16(nEnds + 2 * nSeg, nEnd))
            return 0;
        if (nEnd < nCodePoint)
            continue;
        std::uint32_t nStart = 0;
        std::uint32_t nDelta = 0;
        std::uint32_t nRangeOffset = 0;
        if (!t.U16(nStarts + 2 * nSeg, nStart) || !t.U16(nDeltas + 2 * nSeg, nDelta) ||
            !t.U16(nRangeOffsets + 2 * nSeg, nRangeOffset) || nStart > nCodePoint)
            return 0;
        if (nRangeOffset == 0)
            return (nCodePoint + nDelta) & 0xFFFF;
        std::uint32_t nGlyph = 0;
        if (!t.U16(nRangeOffsets + 2 * nSeg + nRangeOffset + 2 * std::size_t{nCodePoint - nStart}, nGlyph) ||
            nGlyph == 0)
            return 0;
        return (nGlyph + nDelta) & 0xFFFF;
    }
    return 0;
}

std::uint32_t Format12Glyph(const TableReader& t, std::size_t nAt, std::uint32_t nCodePoint)
{
    std::uint32_t nGroups = 0;
    if (!t.U32(nAt + 12, nGroups))
        return 0;
    for (std::uint32_t nGroup = 0; nGroup < nGroups; ++nGroup) {
        const std::size_t nGroupAt = nAt + 16 + std::size_t{nGroup} * 12;
        std::uint32_t nFirst = 0;
        std::uint32_t nLast = 0;
        std::uint32_t nFirstGlyph = 0;
        if (!t.U32(nGroupAt, nFirst) || !t.U32(nGroupAt + 4, nLast) || !t.U32(nGroupAt + 8, nFirstGlyph))
            return 0;
        if (nFirst <= nCodePoint && nCodePoint <= nLast)
            return nFirstGlyph + (nCodePoint - nFirst);
    }
    return 0;
}

bool IsUnicodeSubtable(std::uint32_t nPlatform, std::uint32_t nEncoding)
{
    return nPlatform == 0 || (nPlatform == 3 && (nEncoding == 1 || nEncoding == 10));
}

}  // namespace

std::uint32_t CmapGlyphOf(const std::uint8_t* pTable, std::size_t nBytes, std::uint32_t nCodePoint)
{
    if (pTable == nullptr)
        return 0;
    const TableReader t(pTable, nBytes);
    std::uint32_t nSubtables = 0;
    if (!t.U16(2, nSubtables))
        return 0;
    for (std::uint32_t nRecord = 0; nRecord < nSubtables; ++nRecord) {
        const std::size_t nRecordAt = 4 + std::size_t{nRecord} * 8;
        std::uint32_t nPlatform = 0;
        std::uint32_t nEncoding = 0;
        std::uint32_t nOffset = 0;
        std::uint32_t nFormat = 0;
        if (!t.U16(nRecordAt, nPlatform) || !t.U16(nRecordAt + 2, nEncoding) || !t.U32(nRecordAt + 4, nOffset))
            return 0;
        if (!IsUnicodeSubtable(nPlatform, nEncoding) || !t.U16(nOffset, nFormat))
            continue;
        std::uint32_t nGlyph = 0;
        if (nFormat == 4)
            nGlyph = Format4Glyph(t, nOffset, nCodePoint);
        else if (nFormat == 12)
            nGlyph = Format12Glyph(t, nOffset, nCodePoint);
        if (nGlyph != 0)
            return nGlyph;
    }
    return 0;
}
