#pragma once
// The effects behind CNivImage's operations, given everything they use as
// arguments: the flags of the draw under way (DRAW_*) and the resolved
// transparent colour. Draw calls these with its own flags, so no effect
// depends on what an earlier call left in the holder; the holder's public
// operations pass its members.

#include <windows.h>

#include "framework/device_context.h"

namespace image_effects {

// Lays the picture in pSrc over the background in pDst through a mask of
// clrTransparent; DRAW_GRAY and DRAW_DISABLED among nFlags add their looks.
void DrawMasked(CDC* pDst, int cx, int cy, CDC* pSrc, UINT nFlags, COLORREF clrTransparent);

// A gray copy of hSrc that the caller deletes, or null. With
// DRAW_TRANSPARENT among nFlags, clrTransparent keeps its colour.
HBITMAP MakeGrayCopy(CDC* pDC, HBITMAP hSrc, UINT nFlags, COLORREF clrTransparent);

// The figure of the picture in pSrc (every pixel not of its background
// colour) in the embossed look of a disabled button image.
void DrawEmbossed(CDC* pDC, int x, int y, int cx, int cy, CDC* pSrc);

}  // namespace image_effects
