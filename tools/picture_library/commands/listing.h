#pragma once
// The lines the tools print about index positions, made the same way by the
// Windows program and the native one: position, U+XXXX, the character as a
// terminal can show it, and what is said of it, tab-separated.

#include <cstddef>
#include <cstdint>
#include <string>

#include "pictures/gif_frames.h"
#include "tools/picture_library/reader/library_strokes.h"
#include "tools/picture_library/reader/picture_size.h"

namespace picture_library {

// The character as a listing shows it: '?' for control characters (C0, DEL
// and C1) and lone surrogates, which a terminal would act on or mangle.
wchar_t ShownCharacter(std::uint16_t unit);

// "12\tU+6C38\t永\t" + last + "\n"
std::wstring PositionLine(size_t nPosition, std::uint16_t unit, const std::wstring& last);

// list's last columns: the declared bytes, then "64x64", or "-" when no
// picture of the library could be read for its size, then its frames and
// how long one play of them lasts in the pane, in milliseconds.
std::wstring ListedPicture(unsigned long nBytes, const PictureSize& size, const pictures::PlaySummary& play);

// list's last column: the number of strokes, 0 when the position has none,
// "-" when they are there and do not decode (check says why).
std::wstring ListedStrokes(StrokeState state, size_t nStrokes);

}  // namespace picture_library
