#include "pictures/coverage_raster.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Far beyond any buffer, near enough that a float keeps fractions of a pixel.
constexpr float kFarAway = 1.0e5f;

bool Usable(RasterPoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

RasterPoint Between(RasterPoint a, RasterPoint b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

int CurveLines(float nDeviation)
{
    // nDeviation / n² <= tolerance, n at least one and bounded.
    const float n = std::ceil(std::sqrt(nDeviation / kCurveTolerance));
    return !(n >= 1) ? 1 : n > kMaxCurveLines ? kMaxCurveLines : static_cast<int>(n);
}

float Length(float x, float y)
{
    return std::sqrt(x * x + y * y);
}

}  // namespace

CoverageRaster::CoverageRaster(int nWidth, int nHeight)
{
    if (nWidth < 1 || nHeight < 1 || nWidth > kMaxRasterSide || nHeight > kMaxRasterSide)
        return;
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    m_areas.assign(static_cast<size_t>(nWidth + 2) * static_cast<size_t>(nHeight), 0.0f);
    m_nTopRow = nHeight;
}

void CoverageRaster::Line(RasterPoint a, RasterPoint b)
{
    if (m_areas.empty() || !Usable(a) || !Usable(b))
        return;
    auto near = [](RasterPoint p) {
        return RasterPoint{std::clamp(p.x, -kFarAway, kFarAway), std::clamp(p.y, -kFarAway, kFarAway)};
    };
    ClippedLine(near(a), near(b));
}

void CoverageRaster::Quad(RasterPoint a, RasterPoint control, RasterPoint b)
{
    // The chord of a step h strays at most h² |a - 2c + b| / 4.
    const int nLines = CurveLines(Length(a.x - 2 * control.x + b.x, a.y - 2 * control.y + b.y) / 4);
    RasterPoint from = a;
    for (int i = 1; i <= nLines; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(nLines);
        const float u = 1 - t;
        const RasterPoint to = i == nLines ? b
                                           : RasterPoint{u * u * a.x + 2 * u * t * control.x + t * t * b.x,
                                                         u * u * a.y + 2 * u * t * control.y + t * t * b.y};
        Line(from, to);
        from = to;
    }
}

void CoverageRaster::Cubic(RasterPoint a, RasterPoint control1, RasterPoint control2, RasterPoint b)
{
    // The chord of a step h strays at most 3 h² max(|a - 2c1 + c2|, |c1 - 2c2 + b|) / 4.
    const float nBend = std::max(Length(a.x - 2 * control1.x + control2.x, a.y - 2 * control1.y + control2.y),
                                 Length(control1.x - 2 * control2.x + b.x, control1.y - 2 * control2.y + b.y));
    const int nLines = CurveLines(3 * nBend / 4);
    RasterPoint from = a;
    for (int i = 1; i <= nLines; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(nLines);
        const float u = 1 - t;
        const float w0 = u * u * u;
        const float w1 = 3 * u * u * t;
        const float w2 = 3 * u * t * t;
        const float w3 = t * t * t;
        const RasterPoint to = i == nLines ? b
                                           : RasterPoint{w0 * a.x + w1 * control1.x + w2 * control2.x + w3 * b.x,
                                                         w0 * a.y + w1 * control1.y + w2 * control2.y + w3 * b.y};
        Line(from, to);
        from = to;
    }
}

// Keeps the part within the rows, and cuts it where it crosses the left
// and right edges: a part beyond either edge counts as if on it (left of
// the buffer it covers the whole row after it, right of it nothing).
void CoverageRaster::ClippedLine(RasterPoint a, RasterPoint b)
{
    const float nHeight = static_cast<float>(m_nHeight);
    const float nWidth = static_cast<float>(m_nWidth);
    if (a.y == b.y || (a.y <= 0 && b.y <= 0) || (a.y >= nHeight && b.y >= nHeight))
        return;
    // Within the rows.
    const RasterPoint top = a.y < b.y ? a : b;
    const RasterPoint bottom = a.y < b.y ? b : a;
    RasterPoint from = top.y < 0 ? Between(top, bottom, (0 - top.y) / (bottom.y - top.y)) : top;
    RasterPoint to = bottom.y > nHeight ? Between(top, bottom, (nHeight - top.y) / (bottom.y - top.y)) : bottom;
    from.y = std::max(from.y, 0.0f);
    to.y = std::min(to.y, nHeight);
    if (a.y > b.y)
        std::swap(from, to);
    // Cut at x = 0 and x = width.
    float cuts[2] = {};
    int nCuts = 0;
    for (float edge : {0.0f, nWidth}) {
        if ((from.x < edge) != (to.x < edge)) {
            const float t = (edge - from.x) / (to.x - from.x);
            if (t > 0 && t < 1)
                cuts[nCuts++] = t;
        }
    }
    if (nCuts == 2 && cuts[1] < cuts[0])
        std::swap(cuts[0], cuts[1]);
    auto inside = [nWidth](RasterPoint p) { return RasterPoint{std::clamp(p.x, 0.0f, nWidth), p.y}; };
    RasterPoint start = from;
    for (int i = 0; i < nCuts; ++i) {
        const RasterPoint end = Between(from, to, cuts[i]);
        InsideLine(inside(start), inside(end));
        start = end;
    }
    InsideLine(inside(start), inside(to));
}

// A line within 0 <= x <= width, 0 <= y <= height: in each row it crosses,
// the area it leaves to its right, split between the cells it passes.
void CoverageRaster::InsideLine(RasterPoint a, RasterPoint b)
{
    if (a.y == b.y)
        return;
    const float nDirection = a.y < b.y ? 1.0f : -1.0f;
    if (a.y > b.y)
        std::swap(a, b);
    const float nSlope = (b.x - a.x) / (b.y - a.y);
    const float nWidth = static_cast<float>(m_nWidth);
    const size_t nStride = static_cast<size_t>(m_nWidth) + 2;
    const int nFirstRow = static_cast<int>(a.y);
    const int nEndRow = std::min(m_nHeight, static_cast<int>(std::ceil(b.y)));
    m_nTopRow = std::min(m_nTopRow, nFirstRow);
    m_nEndRow = std::max(m_nEndRow, nEndRow);
    float x = a.x;
    for (int nRow = nFirstRow; nRow < nEndRow; ++nRow) {
        float* pRow = &m_areas[static_cast<size_t>(nRow) * nStride];
        const float dy = std::min(static_cast<float>(nRow + 1), b.y) - std::max(static_cast<float>(nRow), a.y);
        // The last row ends exactly at the line's end, whatever the slope
        // rounded.
        const float nextX = nRow + 1 >= nEndRow ? b.x : std::clamp(x + nSlope * dy, 0.0f, nWidth);
        const float d = dy * nDirection;
        const float x0 = std::min(x, nextX);
        const float x1 = std::max(x, nextX);
        const float x0Floor = std::floor(x0);
        const int nX0 = static_cast<int>(x0Floor);
        const int nX1 = static_cast<int>(std::ceil(x1));
        if (nX1 <= nX0 + 1) {
            // Within one cell: the share left of its mean x goes to the next.
            const float xMean = 0.5f * (x + nextX) - x0Floor;
            pRow[nX0] += d - d * xMean;
            pRow[nX0 + 1] += d * xMean;
        } else {
            const float s = 1 / (x1 - x0);
            const float x0Fraction = x0 - x0Floor;
            const float a0 = 0.5f * s * (1 - x0Fraction) * (1 - x0Fraction);
            const float x1Fraction = x1 - std::ceil(x1) + 1;
            const float aLast = 0.5f * s * x1Fraction * x1Fraction;
            pRow[nX0] += d * a0;
            if (nX1 == nX0 + 2) {
                pRow[nX0 + 1] += d * (1 - a0 - aLast);
            } else {
                const float a1 = s * (1.5f - x0Fraction);
                pRow[nX0 + 1] += d * (a1 - a0);
                for (int nX = nX0 + 2; nX < nX1 - 1; ++nX)
                    pRow[nX] += d * s;
                const float a2 = a1 + static_cast<float>(nX1 - nX0 - 3) * s;
                pRow[nX1 - 1] += d * (1 - a2 - aLast);
            }
            pRow[nX1] += d * aLast;
        }
        x = nextX;
    }
}

CoverageRaster::Rows CoverageRaster::Resolve(std::vector<std::uint8_t>* pCoverage)
{
    const Rows rows{m_nTopRow, m_nEndRow};
    pCoverage->assign(static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight), 0);
    const size_t nStride = static_cast<size_t>(m_nWidth) + 2;
    for (int nRow = m_nTopRow; nRow < m_nEndRow; ++nRow) {
        float* pRow = &m_areas[static_cast<size_t>(nRow) * nStride];
        std::uint8_t* pOut = pCoverage->data() + static_cast<size_t>(nRow) * static_cast<size_t>(m_nWidth);
        float sum = 0;
        for (int nX = 0; nX < m_nWidth; ++nX) {
            sum += pRow[nX];
            const float coverage = std::min(1.0f, std::fabs(sum));
            pOut[nX] = static_cast<std::uint8_t>(std::lround(coverage * 255));
        }
        std::fill(pRow, pRow + nStride, 0.0f);
    }
    m_nTopRow = m_nHeight;
    m_nEndRow = 0;
    return rows;
}

}  // namespace pictures
