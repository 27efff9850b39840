#pragma once
// A character's strokes in a library, as list, check and extract tell of
// them, in the Windows program and the native one; they are looked up as
// the plug-in looks them up (pictures/library_lookup.h).

#include <cstddef>
#include <string>

#include "pictures/library_lookup.h"

namespace picture_library {

using pictures::StrokeLookup;
using pictures::StrokeState;

// Why a position's strokes will not show, for check and extract; empty
// for None and Proved.
std::wstring DescribeStrokes(const StrokeLookup& lookup);

}  // namespace picture_library
