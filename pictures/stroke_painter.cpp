#include "pictures/stroke_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "pictures/coverage_raster.h"
#include "pictures/stroke_raster.h"

namespace pictures {

namespace {

bool IsRadicalStroke(const CharStrokes& strokes, size_t nStroke)
{
    return std::find(strokes.radicalStrokes.begin(), strokes.radicalStrokes.end(), nStroke) !=
           strokes.radicalStrokes.end();
}

}  // namespace

void BlendCoverage(const BgraBuffer& buffer, const std::vector<std::uint8_t>& coverage, CoverageRaster::Rows rows,
                   std::uint32_t colour)
{
    const unsigned channels[3] = {colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF};  // B, G, R
    for (int y = rows.nTop; y < rows.nEnd; ++y) {
        std::uint8_t* pPixel = buffer.pPixels + static_cast<size_t>(y) * buffer.nStride;
        const std::uint8_t* pCoverage = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(buffer.nWidth);
        for (int x = 0; x < buffer.nWidth; ++x, pPixel += 4) {
            const int a = pCoverage[x];
            if (a == 0)
                continue;
            for (int c = 0; c < 3; ++c) {
                const int old = pPixel[c];
                const int change = (static_cast<int>(channels[c]) - old) * a;
                pPixel[c] = static_cast<std::uint8_t>(old + (change + (change >= 0 ? 127 : -127)) / 255);
            }
        }
    }
}

bool PaintStrokes(const CharStrokes& strokes, const FrameToPixels& transform, const StrokeProgress& progress,
                  const StrokeColours& colours, const BgraBuffer& buffer)
{
    if (buffer.pPixels == nullptr || buffer.nStride < static_cast<size_t>(buffer.nWidth) * 4)
        return false;
    CoverageRaster raster(buffer.nWidth, buffer.nHeight);
    if (raster.Width() == 0)
        return false;
    std::vector<std::uint8_t> coverage;
    const size_t nStrokes = strokes.strokes.size();
    // The preview under the rest, so that a stroke done or drawn over one to
    // come shows whole.
    for (size_t i = progress.nDone; i < nStrokes; ++i) {
        AddOutline(&raster, strokes.strokes[i].outline, transform);
        const CoverageRaster::Rows rows = raster.Resolve(&coverage);
        BlendCoverage(buffer, coverage, rows, colours.preview);
    }
    for (size_t i = 0; i < std::min(progress.nDone, nStrokes); ++i) {
        AddOutline(&raster, strokes.strokes[i].outline, transform);
        const CoverageRaster::Rows rows = raster.Resolve(&coverage);
        const bool bRadical = colours.bRadicalInColour && IsRadicalStroke(strokes, i);
        BlendCoverage(buffer, coverage, rows, bRadical ? colours.radical : colours.ink);
    }
    if (progress.nDone < nStrokes && progress.nDrawnLength > 0) {
        // The outline within the brush: the product of the two coverages.
        const Stroke& stroke = strokes.strokes[progress.nDone];
        AddOutline(&raster, stroke.outline, transform);
        std::vector<std::uint8_t> outline;
        const CoverageRaster::Rows rows = raster.Resolve(&outline);
        AddMedianBrush(&raster, stroke, progress.nDrawnLength, transform);
        raster.Resolve(&coverage);
        for (size_t i = 0; i < coverage.size(); ++i)
            coverage[i] = static_cast<std::uint8_t>((coverage[i] * outline[i] + 127) / 255);
        BlendCoverage(buffer, coverage, rows, colours.accent);
    }
    return true;
}

}  // namespace pictures
