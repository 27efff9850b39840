#pragma once
// A character's strokes as an SVG image, for the clipboard's image/svg+xml:
// the frame at the size it is shown, each stroke one path in the ink
// colour, the paths spelled as the stroke files spell them.

#include <cstdint>
#include <string>

#include "pictures/stroke_data.h"

namespace pictures {

// The whole character, nSidePixels a side (at least 1), its colour
// 0xRRGGBB. UTF-8, no text but the markup.
std::string WriteStrokeSvg(const CharStrokes& strokes, int nSidePixels, std::uint32_t ink);

}  // namespace pictures
