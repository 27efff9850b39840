#pragma once
// Which stroke a learner is looking at: "3 / 10" in the pane's lower right
// corner while a character's strokes animate or are stepped through, and a
// pause sign before it while the animation stands paused. Drawn in a font
// of the DPI's own size, on a plate of the pane's white so that the
// hatch's lines do not cut through the digits.

#include <windows.h>

#include <cstddef>

#include "framework/device_context.h"
#include "framework/wide_string.h"

// "3 / 10": the stroke shown (1 to nCount), and the count.
CString StrokeCounterText(std::size_t nStroke, std::size_t nCount);

// The colour of the counter's text and sign: 7.0:1 against white.
constexpr COLORREF kStrokeCounterColour = RGB(89, 89, 89);

// Draws the counter into rcPane's lower right corner; returns the rectangle
// it covered (empty when the font could not be made or nCount is 0), so
// that the pane can repaint only that when the number changes.
RECT DrawStrokeCounter(CDC& dc, const RECT& rcPane, std::size_t nStroke, std::size_t nCount, bool bPaused, UINT nDpi);
