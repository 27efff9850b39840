#pragma once
// Stroke files in the format of the stroke data's JSON: read with every
// count, coordinate and number bounded before anything is kept, and written
// back in one canonical spelling.

#include <cstddef>
#include <string>

#include "pictures/stroke_data.h"

namespace pictures {

enum class StrokeRefusal {
    None,
    Empty,
    TooManyBytes,
    Malformed,  // not the JSON syntax or shape
    MissingField,
    TooManyStrokes,
    TooManyCommands,
    TooManyPoints,
    CoordinateOutOfRange,
    BadPath,
    MediansMismatch,  // medians not one a stroke
    BadRadical,       // radStrokes index not a stroke
};

// A short English phrase for messages of the tools ("too many strokes").
const char* StrokeRefusalText(StrokeRefusal refusal);

// Stroke files bigger than this are refused unread.
constexpr size_t kMaxStrokeJsonBytes = size_t{1} << 20;

// Coordinates are kept in steps of 1/kStrokeCoordinateSteps unit, the
// nearest step to what the file says: the data's own coordinates are whole
// or half units but for a few medians (326.444...), which move by at most
// 1/32 unit, a 200th of a pixel at 192 DPI. Every kept value is exact in a
// float and in a short decimal, so reading, writing and coding give back
// the same values.
constexpr int kStrokeCoordinateSteps = 16;

// Objects and arrays in a stroke file nest no deeper than this; a deeper
// value, even in a field that is not read, is refused.
constexpr int kMaxStrokeJsonDepth = 16;

// Reads a stroke file in the format of the stroke data: an object with
// "strokes" (SVG path strings: M L Q C Z, absolute, in the 1024-unit frame,
// y up), "medians" (per stroke an array of [x, y]) and "radStrokes"
// (optional, stroke indexes); other fields are passed over. Numbers are
// spelled as JSON spells them, in paths too. Bounded by stroke_data.h's
// limits; on refusal *pStrokes is left empty.
StrokeRefusal ReadStrokeJson(const void* pData, size_t nBytes, CharStrokes* pStrokes);

// Writes strokes back in the same format, canonical (one fixed spelling,
// the stroke data's own), so that ReadStrokeJson(WriteStrokeJson(s)) == s
// and a rebuild from extracted files gives the same library bytes.
std::string WriteStrokeJson(const CharStrokes& strokes);

// An outline in the path syntax of the stroke files (and of SVG), spelled
// as WriteStrokeJson spells it: "M 440 788 Q 497 731 535 718 Z".
std::string WriteOutlinePath(const std::vector<OutlineCommand>& outline);

// Whether strokes, however they were made, keep the limits a stroke file is
// read with: at least one stroke and at most kMaxStrokes; outlines of 1 to
// kMaxOutlineCommands commands, each subpath starting with a Move, a Close
// followed by a Move or nothing; medians of 1 to kMaxMedianPoints points;
// coordinates within the bounds and on the steps; radical indexes of
// strokes.
StrokeRefusal CheckStrokes(const CharStrokes& strokes);

}  // namespace pictures
