#pragma once
// Where the stroke data's frame lands in a pane of pixels.

#include "pictures/coverage_raster.h"
#include "pictures/stroke_data.h"

namespace pictures {

// Frame units to pixels: x' = left + x * scale, y' = top + (900 - y) * scale.
struct FrameToPixels {
    float scale = 1;
    float left = 0;
    float top = 0;

    RasterPoint operator()(StrokePoint p) const
    {
        return {left + p.x * scale, top + (static_cast<float>(kStrokeFrameBaseline) - p.y) * scale};
    }
};

// The frame's side in a pane at 96 DPI, in pixels: the pane's picture
// height (91) less a margin of 5.5 pixels above and below. At other DPIs
// it scales exactly: 120 at 144 DPI, 160 at 192.
constexpr int kStrokeFramePixelsAt96 = 80;
// The least margin kept above and below when a pane is too low for the
// frame at its DPI, at 96 DPI (scaled with the DPI too).
constexpr int kStrokeMarginPixelsAt96 = 4;

// The frame at its DPI's size, centred in a pane of nWidth x nHeight
// pixels (smaller to keep its margins in a lower pane), its top left
// corner on a whole pixel so that the same glyph draws the same at any
// place.
FrameToPixels PaneTransform(int nWidth, int nHeight, int nDpi);

}  // namespace pictures
