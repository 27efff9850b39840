#include "pictures/stroke_raster.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// The half circles of a brush's capsule, in lines each.
constexpr int kHalfCircleLines = 16;
constexpr float kPi = 3.14159265358979f;

float Distance(StrokePoint a, StrokePoint b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// A capsule around a to b (a disc where they meet), always turning the same
// way, so that overlapping capsules add to one shape under the non-zero rule.
void AddCapsule(CoverageRaster* pRaster, StrokePoint a, StrokePoint b, const FrameToPixels& transform)
{
    const float angle = a.x == b.x && a.y == b.y ? 0.0f : std::atan2(b.y - a.y, b.x - a.x);
    RasterPoint points[2 * (kHalfCircleLines + 1)];
    int n = 0;
    for (int end = 0; end < 2; ++end) {
        const StrokePoint centre = end == 0 ? b : a;
        for (int i = 0; i <= kHalfCircleLines; ++i) {
            const float turn =
                angle - kPi / 2 +
                kPi * (static_cast<float>(i) / static_cast<float>(kHalfCircleLines) + static_cast<float>(end));
            points[n++] = transform(StrokePoint{centre.x + kRevealBrushRadius * std::cos(turn),
                                                centre.y + kRevealBrushRadius * std::sin(turn)});
        }
    }
    for (int i = 0; i < n; ++i)
        pRaster->Line(points[i], points[(i + 1) % n]);
}

}  // namespace

void AddOutline(CoverageRaster* pRaster, const std::vector<OutlineCommand>& outline, const FrameToPixels& transform)
{
    RasterPoint start;
    RasterPoint here;
    bool bOpen = false;
    for (const OutlineCommand& command : outline) {
        if (command.kind == OutlineCommand::Move || command.kind == OutlineCommand::Close) {
            if (bOpen)
                pRaster->Line(here, start);
            here = start;
            bOpen = command.kind == OutlineCommand::Move;
            if (bOpen)
                start = here = transform(command.p[0]);
            continue;
        }
        // After a Close without a Move, as SVG has it: from where the last
        // subpath began.
        bOpen = true;
        switch (command.kind) {
        case OutlineCommand::Line: {
            const RasterPoint to = transform(command.p[0]);
            pRaster->Line(here, to);
            here = to;
            break;
        }
        case OutlineCommand::Quad: {
            const RasterPoint to = transform(command.p[1]);
            pRaster->Quad(here, transform(command.p[0]), to);
            here = to;
            break;
        }
        case OutlineCommand::Cubic: {
            const RasterPoint to = transform(command.p[2]);
            pRaster->Cubic(here, transform(command.p[0]), transform(command.p[1]), to);
            here = to;
            break;
        }
        default:
            break;
        }
    }
    if (bOpen)
        pRaster->Line(here, start);
}

float MedianLength(const Stroke& stroke)
{
    float length = 0;
    for (size_t i = 1; i < stroke.median.size(); ++i)
        length += Distance(stroke.median[i - 1], stroke.median[i]);
    return length;
}

void AddMedianBrush(CoverageRaster* pRaster, const Stroke& stroke, float nLength, const FrameToPixels& transform)
{
    if (!(nLength > 0) || stroke.median.empty())
        return;
    if (stroke.median.size() == 1) {
        AddCapsule(pRaster, stroke.median[0], stroke.median[0], transform);
        return;
    }
    float left = nLength;
    for (size_t i = 1; i < stroke.median.size() && left > 0; ++i) {
        const StrokePoint a = stroke.median[i - 1];
        const StrokePoint b = stroke.median[i];
        const float length = Distance(a, b);
        if (length <= left) {
            AddCapsule(pRaster, a, b, transform);
        } else {
            const float t = left / length;
            AddCapsule(pRaster, a, StrokePoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}, transform);
        }
        left -= length;
    }
}

}  // namespace pictures
