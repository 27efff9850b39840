#pragma once
// A character's outlines and the brush that reveals a stroke, as edges of
// a coverage raster.

#include <vector>

#include "pictures/coverage_raster.h"
#include "pictures/stroke_data.h"
#include "pictures/stroke_transform.h"

namespace pictures {

// Adds an outline's edges; each subpath is closed, with a Close or not.
void AddOutline(CoverageRaster* pRaster, const std::vector<OutlineCommand>& outline, const FrameToPixels& transform);

// The length of a stroke's median, in frame units.
float MedianLength(const Stroke& stroke);

// The radius of the brush swept along a median that reveals a stroke being
// drawn, in frame units: wide enough to hold the stroke's width around its
// median, so that what it reveals is the outline up to the pen.
constexpr float kRevealBrushRadius = 100;

// Adds the shape a disc of kRevealBrushRadius sweeps along the median from
// its start to nLength frame units along it; nothing for no length.
void AddMedianBrush(CoverageRaster* pRaster, const Stroke& stroke, float nLength, const FrameToPixels& transform);

}  // namespace pictures
