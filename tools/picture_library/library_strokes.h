#pragma once
// A character's strokes in a library, looked up and proved the same way by
// list, check and extract, in the Windows program and the native one: the
// resource of kStrokeType with the position's id, its range checked by the
// platform's side, then decoded with every bound of the stroke reader.

#include <cstddef>
#include <string>

#include "pictures/library_lookup.h"
#include "pictures/stroke_data.h"
#include "pictures/stroke_json.h"

namespace picture_library {

enum class StrokeState {
    None,     // the position has no strokes (or no resource id)
    Proved,   // they decode: strokes holds them
    Outside,  // the resource's declared range leaves the library
    Refused,  // they do not decode (refusal says why)
};

struct StrokeLookup {
    StrokeState state = StrokeState::None;
    pictures::StrokeRefusal refusal = pictures::StrokeRefusal::None;
    pictures::CharStrokes strokes;
};

StrokeLookup LookUpStrokes(const pictures::LibraryResources& library, size_t nPosition);

// Why a position's strokes will not show, for check and extract; empty
// for None and Proved.
std::wstring DescribeStrokes(const StrokeLookup& lookup);

}  // namespace picture_library
