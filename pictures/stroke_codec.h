#pragma once
// The compact form of a character's strokes that a library stores: the
// coordinates as differences from the point before, zigzag varints in the
// finest step the character needs (whole units for most, halves or
// sixteenths for a few), the command kinds two to a byte.
//
//   byte     format, 1
//   byte     the step: coordinates are counted in 1/2^n unit, n 0 to 4
//   varint   strokes, 1 to kMaxStrokes; for each stroke:
//     varint   outline commands, 1 to kMaxOutlineCommands
//     bytes    their kinds, a nibble each (M L Q C Z = 0 to 4), low first
//     points   the commands' points: x, y as zigzag varints of the
//              difference from the point before (the first from 0, 0)
//     varint   median points, 1 to kMaxMedianPoints; the points as above
//   varint   radical strokes; each a varint, a stroke's index
//
// Varints are LEB128, at most 32 bits; a longer or overlong one, a truncated
// form or bytes after its end are refused as Malformed.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/stroke_data.h"
#include "pictures/stroke_json.h"

namespace pictures {

constexpr std::uint8_t kStrokeCodecFormat = 1;

// The form of strokes as ReadStrokeJson gives them (CheckStrokes holds);
// deterministic, the same strokes give the same bytes.
std::vector<std::uint8_t> EncodeStrokes(const CharStrokes& strokes);

// Bounded like the reader, and what it gives passes CheckStrokes; on refusal
// *pStrokes is left empty.
StrokeRefusal DecodeStrokes(const void* pData, size_t nBytes, CharStrokes* pStrokes);

}  // namespace pictures
