/*
 * Reads bytes and words from a borrowed buffer, checking what is left before moving on. The
 * position never exceeds the size, so Left cannot wrap below zero. A failed read changes neither
 * the position nor the output value.
 */
#pragma once
// A forward-only reader over picture data that never passes its end: every
// read says whether the bytes were there.

#include <cstddef>
#include <cstdint>

namespace pictures {

class ByteReader {
public:
    ByteReader(const unsigned char* pData, size_t nBytes) : m_pData(pData), m_nBytes(nBytes) {}

    size_t Position() const { return m_nPos; }
    size_t Left() const { return m_nBytes - m_nPos; }
    const unsigned char* Here() const { return m_pData + m_nPos; }

    bool Skip(size_t n)
    {
        // Compared with what is left, not added to the position first, since a huge n could
        // overflow that sum.
        if (n > Left())
            return false;
        m_nPos += n;
        return true;
    }
    bool Byte(unsigned* pValue)
    {
        if (Left() < 1)
            return false;
        *pValue = m_pData[m_nPos++];
        return true;
    }
    bool LittleEndianWord(unsigned* pValue)
    {
        // Low byte first: 0x34 0x12 reads as 0x1234.
        if (Left() < 2)
            return false;
        *pValue = m_pData[m_nPos] | (m_pData[m_nPos + 1] << 8);
        m_nPos += 2;
        return true;
    }
    bool BigEndianDword(std::uint32_t* pValue)
    {
        // Each of the upper bytes is widened to 32 unsigned bits before its shift; a plain int
        // would take a top byte of 0x80 or more into its sign bit.
        if (Left() < 4)
            return false;
        *pValue = (std::uint32_t{m_pData[m_nPos]} << 24) | (std::uint32_t{m_pData[m_nPos + 1]} << 16) |
                  (std::uint32_t{m_pData[m_nPos + 2]} << 8) | m_pData[m_nPos + 3];
        m_nPos += 4;
        return true;
    }

private:
    const unsigned char* m_pData;
    size_t m_nBytes;
    size_t m_nPos = 0;
};

}  // namespace pictures
