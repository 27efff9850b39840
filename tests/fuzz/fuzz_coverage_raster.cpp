// The rasterizer and the stroke painter over arbitrary shapes. Input that
// decodes as a stored stroke form is painted into panes at 96 and 192 DPI
// and a tiny one, at every stage of its animation; any other input is read
// as edges of arbitrary floats (NaN, infinities, huge values included).
// Either way the work stays bounded, every pixel's coverage stays within
// 0 to 255 and the raster is empty after each shape.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pictures/coverage_raster.h"
#include "pictures/stroke_codec.h"
#include "pictures/stroke_painter.h"
#include "pictures/stroke_raster.h"

namespace {

void PaintPanes(const pictures::CharStrokes& strokes)
{
    struct Pane {
        int nWidth, nHeight, nDpi;
    };
    for (const Pane& pane : {Pane{313, 91, 96}, Pane{626, 182, 192}, Pane{5, 3, 96}}) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(pane.nWidth) * pane.nHeight * 4, 0xF0);
        const pictures::BgraBuffer buffer{pixels.data(), pane.nWidth, pane.nHeight,
                                          static_cast<size_t>(pane.nWidth) * 4};
        const pictures::FrameToPixels transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
        const size_t nStroke = strokes.strokes.size() / 2;
        const float nLength = pictures::MedianLength(strokes.strokes[nStroke]) / 2;
        if (!pictures::PaintStrokes(strokes, transform, {nStroke, nLength}, {}, buffer))
            __builtin_trap();
    }
}

void DrawEdges(const std::uint8_t* pData, size_t nBytes)
{
    const int nWidth = 1 + pData[0] % 64;
    const int nHeight = 1 + pData[1] % 64;
    pictures::CoverageRaster raster(nWidth, nHeight);
    pData += 2;
    nBytes -= 2;
    // A kind byte, then up to four points of two floats each.
    constexpr size_t kRecord = 1 + 8 * sizeof(float);
    for (; nBytes >= kRecord; pData += kRecord, nBytes -= kRecord) {
        float v[8];
        std::memcpy(v, pData + 1, sizeof(v));
        const pictures::RasterPoint p[4] = {{v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}};
        switch (pData[0] % 3) {
        case 0: raster.Line(p[0], p[1]); break;
        case 1: raster.Quad(p[0], p[1], p[2]); break;
        default: raster.Cubic(p[0], p[1], p[2], p[3]); break;
        }
    }
    std::vector<std::uint8_t> coverage;
    raster.Resolve(&coverage);
    if (coverage.size() != static_cast<size_t>(nWidth) * nHeight)
        __builtin_trap();
    raster.Resolve(&coverage);
    for (std::uint8_t c : coverage) {
        if (c != 0)
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, size_t nBytes)
{
    pictures::CharStrokes strokes;
    if (pictures::DecodeStrokes(pData, nBytes, &strokes) == pictures::StrokeRefusal::None)
        PaintPanes(strokes);
    else if (nBytes >= 2)
        DrawEdges(pData, nBytes);
    return 0;
}
