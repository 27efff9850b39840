#pragma once
// Draws a character's strokes into a 32-bit top-down BGRA buffer over what
// it holds (the pane's hatch), each pixel mixed with a stroke's colour by
// the stroke's coverage: strokes done in ink, the stroke being drawn in the
// accent colour as far along its median as the pen has come, strokes to
// come as a pale preview.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pictures/coverage_raster.h"
#include "pictures/stroke_data.h"
#include "pictures/stroke_transform.h"

namespace pictures {

// Colours as 0xRRGGBB.
struct StrokeColours {
    std::uint32_t ink = 0x000000;
    std::uint32_t accent = 0xC8281E;
    // Pale, yet against the hatch's grey 0xF0F0F0 at least 1.5:1 and
    // against white at least 1.7:1 (contrast as WCAG 2 defines it): 1.74:1
    // and 1.98:1.
    std::uint32_t preview = 0xB8B8B8;
    // The radical's strokes, when the learner shows it in colour, are done
    // in this colour instead of ink: 6.1:1 against white, unlike the
    // accent's red in hue for readers who tell red from blue.
    std::uint32_t radical = 0x1F5FBF;
    bool bRadicalInColour = false;
};

// How far the animation has come: the strokes before nDone are done; the
// stroke nDone (if there is one) is drawn nDrawnLength frame units along its
// median; the rest are to come. A whole character: nDone = its strokes.
struct StrokeProgress {
    size_t nDone = 0;
    float nDrawnLength = 0;
};

// A 32-bpp top-down buffer: B, G, R and a fourth byte that stays as it is.
struct BgraBuffer {
    std::uint8_t* pPixels = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    size_t nStride = 0;  // bytes a row
};

// Draws the strokes with the transform; false, drawing nothing, when the
// buffer is no buffer or wider or higher than kMaxRasterSide.
bool PaintStrokes(const CharStrokes& strokes, const FrameToPixels& transform, const StrokeProgress& progress,
                  const StrokeColours& colours, const BgraBuffer& buffer);

// Mixes a colour into the buffer's rows by a coverage of 0 to 255 a pixel
// (CoverageRaster::Resolve's result, as wide as the buffer).
void BlendCoverage(const BgraBuffer& buffer, const std::vector<std::uint8_t>& coverage, CoverageRaster::Rows rows,
                   std::uint32_t colour);

// The contrast of two colours (0xRRGGBB) as WCAG 2 defines it, 1 to 21.
double ContrastRatio(std::uint32_t a, std::uint32_t b);

}  // namespace pictures
