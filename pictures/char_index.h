#pragma once
// The character index of a picture library: UTF-16 code units in ascending
// unsigned order, ended by a zero unit.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

// One UTF-16 code unit as the index stores it (WORD on Windows).
using CodeUnit = std::uint16_t;

// Number of units before the first zero unit, at most nUnits.
size_t CharIndexLength(const CodeUnit* pIndex, size_t nUnits);

// Binary search for unit among the first nLength units; the position the
// probe sequence meets first, or -1. The unit 0 is never found.
int FindInCharIndex(const CodeUnit* pIndex, size_t nLength, CodeUnit unit);

// An index as its reader keeps it, copied from a library's resource by one
// rule: whole little-endian units, up to and with the first zero unit, and
// never more than kMaxCharIndexUnits (65,536 units and the terminator's
// place), whatever the resource declares. A resource need not be aligned,
// and an odd last byte is no unit.
class CharIndex {
public:
    CharIndex() = default;
    static CharIndex CopiedFrom(const void* pBytes, size_t nBytes);

    bool IsEmpty() const { return m_units.empty(); }
    // The units before the terminator.
    size_t Length() const { return m_nLength; }
    CodeUnit operator[](size_t nPosition) const { return m_units[nPosition]; }
    // What was copied: the units and, when the resource had one in reach,
    // the terminator. A copy of the index holds exactly these.
    const std::vector<CodeUnit>& CopiedUnits() const { return m_units; }
    // Whether a zero unit ended the index within the bound.
    bool IsTerminated() const { return m_units.size() > m_nLength; }
    // Whether the copy stopped at the bound, with no terminator in reach.
    bool IsCutShort() const;

    int Find(CodeUnit unit) const { return FindInCharIndex(m_units.data(), m_nLength, unit); }

private:
    std::vector<CodeUnit> m_units;
    size_t m_nLength = 0;
};

}  // namespace pictures
