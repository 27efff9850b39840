#pragma once
// A character's strokes drawn into a rectangle of a DC over what it shows
// there (the pane's hatch), anti-aliased by the portable painter at the
// DPI's own size: the strokes are drawn from their outlines, never scaled
// from pixels.

#include <windows.h>

#include "framework/device_context.h"
#include "pictures/stroke_data.h"
#include "pictures/stroke_painter.h"
#include "pictures/writing_grid.h"

// What a learner chose to see with the strokes. The defaults draw the
// character alone in its plain colours.
struct StrokeLook {
    bool bRadicalInColour = false;
    // Drawn pale beneath the character, in its frame.
    pictures::GridLines grid = pictures::GridLines::None;
};

// Draws into (rc) of dc; false, leaving dc as it was, when the work bitmap
// could not be made (no GDI slot or memory) or the rectangle is empty.
bool DrawStrokes(CDC& dc, const RECT& rc, const pictures::CharStrokes& strokes,
                 const pictures::StrokeProgress& progress, UINT nDpi, const StrokeLook& look = StrokeLook{});
