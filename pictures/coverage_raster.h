#pragma once
// Anti-aliased filling by coverage: each edge adds its signed area to the
// cells it crosses, and a running sum along each row gives every pixel's
// share covered by the shape under the non-zero rule. Curves are cut into
// lines within a tolerance; whatever lies outside the buffer is clipped,
// and no edge costs more than the rows and columns of the buffer.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pictures {

// In pixels, y down; (0, 0) is the top left corner of the top left pixel.
struct RasterPoint {
    float x = 0;
    float y = 0;
};

// A buffer bigger than this a side is refused.
constexpr int kMaxRasterSide = 4096;
// How far a curve's lines may stray from it, in pixels.
constexpr float kCurveTolerance = 0.1f;
// A curve is cut into at most this many lines, however big it is drawn.
constexpr int kMaxCurveLines = 256;

class CoverageRaster {
public:
    // An empty raster when either side is not 1 to kMaxRasterSide.
    CoverageRaster(int nWidth, int nHeight);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // The edges of a shape; its outlines must close (the last point of
    // each back to its first) for the sums to come out right.
    void Line(RasterPoint a, RasterPoint b);
    void Quad(RasterPoint a, RasterPoint control, RasterPoint b);
    void Cubic(RasterPoint a, RasterPoint control1, RasterPoint control2, RasterPoint b);

    // The rows from nTop up to nEnd; empty when nTop >= nEnd.
    struct Rows {
        int nTop = 0;
        int nEnd = 0;
    };

    // Each pixel's coverage by the shape, 0 to 255, row by row from the top
    // (Width() * Height() values); the raster is empty again after. Returns
    // the rows that the shape's edges touched: all others are 0.
    Rows Resolve(std::vector<std::uint8_t>* pCoverage);

private:
    void ClippedLine(RasterPoint a, RasterPoint b);
    void InsideLine(RasterPoint a, RasterPoint b);

    int m_nWidth = 0;
    int m_nHeight = 0;
    // Per row Width() + 2 cells: the two past the right edge take what
    // lies beyond it.
    std::vector<float> m_areas;
    // The rows that edges have touched since the last Resolve.
    int m_nTopRow = 0;
    int m_nEndRow = 0;
};

}  // namespace pictures
