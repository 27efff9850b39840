#include "pictures/writing_grid.h"

#include <cmath>
#include <utility>
#include <vector>

#include "pictures/coverage_raster.h"

namespace pictures {

namespace {

// The frame's square, in frame units (y up): x 0 to 1024, y from the
// baseline less the frame down to the baseline.
constexpr float kLeft = 0;
constexpr float kRight = kStrokeFrameUnits;
constexpr float kTop = kStrokeFrameBaseline;
constexpr float kBottom = kStrokeFrameBaseline - kStrokeFrameUnits;

struct FramePoint {
    float x;
    float y;
};

RasterPoint ToPixels(const FrameToPixels& transform, FramePoint p)
{
    return {transform.left + p.x * transform.scale,
            transform.top + (static_cast<float>(kStrokeFrameBaseline) - p.y) * transform.scale};
}

// A band kGridLineUnits wide centred on the segment from a to b, as a
// closed outline.
void AddBand(CoverageRaster* pRaster, const FrameToPixels& transform, FramePoint a, FramePoint b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length <= 0)
        return;
    const float nx = -dy / length * kGridLineUnits / 2;
    const float ny = dx / length * kGridLineUnits / 2;
    const RasterPoint corners[4] = {
        ToPixels(transform, {a.x + nx, a.y + ny}),
        ToPixels(transform, {b.x + nx, b.y + ny}),
        ToPixels(transform, {b.x - nx, b.y - ny}),
        ToPixels(transform, {a.x - nx, a.y - ny}),
    };
    for (int i = 0; i < 4; ++i)
        pRaster->Line(corners[i], corners[(i + 1) % 4]);
}

// Dashes from a to b, the first starting at a, each kGridDashUnits long.
void AddDashes(CoverageRaster* pRaster, const FrameToPixels& transform, FramePoint a, FramePoint b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const float period = kGridDashUnits * 1.75f;
    const int dashes = static_cast<int>(std::ceil(length / period));
    for (int i = 0; i < dashes; ++i) {
        const float at = static_cast<float>(i) * period;
        const float end = std::fmin(at + kGridDashUnits, length);
        AddBand(pRaster, transform, {a.x + dx * at / length, a.y + dy * at / length},
                {a.x + dx * end / length, a.y + dy * end / length});
    }
}

}  // namespace

bool PaintWritingGrid(GridLines lines, const FrameToPixels& transform, std::uint32_t colour, const BgraBuffer& buffer)
{
    if (lines == GridLines::None || buffer.pPixels == nullptr ||
        buffer.nStride < static_cast<size_t>(buffer.nWidth) * 4)
        return false;
    CoverageRaster raster(buffer.nWidth, buffer.nHeight);
    if (raster.Width() == 0)
        return false;
    // The square's sides, inside the frame so that they stay in it.
    const float inset = kGridLineUnits / 2;
    const FramePoint corners[4] = {{kLeft + inset, kTop - inset},
                                   {kRight - inset, kTop - inset},
                                   {kRight - inset, kBottom + inset},
                                   {kLeft + inset, kBottom + inset}};
    for (int i = 0; i < 4; ++i) {
        // Each side starts at its outer corner and stops a width short of
        // the next one, which the next side covers: every corner is filled
        // once, not twice and not left open.
        const FramePoint a = corners[i];
        const FramePoint b = corners[(i + 1) % 4];
        const float length = std::fabs(b.x - a.x) + std::fabs(b.y - a.y);  // the sides are upright or level
        const float ux = (b.x - a.x) / length * inset;
        const float uy = (b.y - a.y) / length * inset;
        AddBand(&raster, transform, {a.x - ux, a.y - uy}, {b.x - ux, b.y - uy});
    }
    std::vector<std::uint8_t> coverage;
    BlendCoverage(buffer, coverage, raster.Resolve(&coverage), colour);
    // The inner lines, each resolved on its own: where two cross, the
    // pixel is the line's colour, not darker.
    // A centre line an odd number of pixels wide would straddle two pixel
    // columns half covered each; moved by half a pixel it covers whole ones.
    const bool bOddWidth = static_cast<int>(std::lround(kGridLineUnits * transform.scale)) % 2 == 1;
    const float snap = bOddWidth ? 0.5f / transform.scale : 0;
    const float midX = (kLeft + kRight) / 2 + snap;
    const float midY = (kTop + kBottom) / 2 - snap;
    std::vector<std::pair<FramePoint, FramePoint>> inner = {
        {{midX, kTop - 2 * inset}, {midX, kBottom + 2 * inset}},
        {{kLeft + 2 * inset, midY}, {kRight - 2 * inset, midY}},
    };
    if (lines == GridLines::Mi) {
        inner.push_back({{kLeft + 2 * inset, kTop - 2 * inset}, {kRight - 2 * inset, kBottom + 2 * inset}});
        inner.push_back({{kRight - 2 * inset, kTop - 2 * inset}, {kLeft + 2 * inset, kBottom + 2 * inset}});
    }
    for (const auto& [a, b] : inner) {
        AddDashes(&raster, transform, a, b);
        BlendCoverage(buffer, coverage, raster.Resolve(&coverage), colour);
    }
    return true;
}

}  // namespace pictures
