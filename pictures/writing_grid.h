#pragma once
// The guide lines of a writing square beneath a character: 田字格 (the
// square, its two centre lines) and 米字格 (the same and both diagonals),
// drawn pale in the character's frame so that they scale with it.

#include <cstdint>

#include "pictures/stroke_painter.h"
#include "pictures/stroke_transform.h"

namespace pictures {

enum class GridLines { None, Tian, Mi };

// Pale enough to leave the preview (0xB8B8B8) the lightest thing that a
// learner reads as part of the character, yet seen on the hatch.
constexpr std::uint32_t kGridColour = 0xDCC8C8;

// A line's width in frame units: 1 px in the 80 px frame at 96 DPI, so
// 1.5 px at 144 and 2 px at 192.
constexpr float kGridLineUnits = 12.8f;
// The inner lines are dashed: this much drawn, then as much left out less
// a quarter, along the line.
constexpr float kGridDashUnits = 48.0f;

// Draws the lines over what the buffer holds; false, drawing nothing, for
// GridLines::None or a buffer that PaintStrokes would refuse.
bool PaintWritingGrid(GridLines lines, const FrameToPixels& transform, std::uint32_t colour, const BgraBuffer& buffer);

}  // namespace pictures
