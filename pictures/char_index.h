#pragma once
// The character index of a picture library: UTF-16 code units in ascending
// unsigned order, ended by a zero unit.

#include <cstddef>
#include <cstdint>

namespace pictures {

// One UTF-16 code unit as the index stores it (WORD on Windows).
using CodeUnit = std::uint16_t;

// Number of units before the first zero unit, at most nUnits.
size_t CharIndexLength(const CodeUnit* pIndex, size_t nUnits);

// Binary search for unit among the first nLength units; the position the
// probe sequence meets first, or -1. The unit 0 is never found.
int FindInCharIndex(const CodeUnit* pIndex, size_t nLength, CodeUnit unit);

}  // namespace pictures
