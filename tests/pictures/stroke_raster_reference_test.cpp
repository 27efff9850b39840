// The coverage rasterizer against a real one, Debian's cairo, over every
// character of the stroke data at the pane's sizes: each stroke filled on
// its own and laid over the ones before, as the pane lays them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "pictures/coverage_raster.h"
#include "pictures/stroke_json.h"
#include "pictures/stroke_raster.h"
#include "tests/pictures/stroke_data_files.h"

#ifdef LUMBEK_HAVE_CAIRO
#include <cairo.h>
#endif

namespace {

using pictures::CharStrokes;
using pictures::FrameToPixels;
using pictures::OutlineCommand;

#ifdef LUMBEK_HAVE_CAIRO

// The character as cairo fills it into an A8 surface of nSide pixels.
std::vector<std::uint8_t> CairoCoverage(const CharStrokes& strokes, const FrameToPixels& transform, int nSide)
{
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, nSide, nSide);
    cairo_t* pCairo = cairo_create(pSurface);
    cairo_set_fill_rule(pCairo, CAIRO_FILL_RULE_WINDING);
    cairo_set_antialias(pCairo, CAIRO_ANTIALIAS_DEFAULT);
    cairo_set_tolerance(pCairo, pictures::kCurveTolerance);
    for (const auto& stroke : strokes.strokes) {
        cairo_new_path(pCairo);
        pictures::RasterPoint here;
        for (const OutlineCommand& command : stroke.outline) {
            const auto p0 = transform(command.p[0]);
            switch (command.kind) {
            case OutlineCommand::Move: cairo_move_to(pCairo, p0.x, p0.y); here = p0; break;
            case OutlineCommand::Line: cairo_line_to(pCairo, p0.x, p0.y); here = p0; break;
            case OutlineCommand::Quad: {
                // The same curve as a cubic.
                const auto p1 = transform(command.p[1]);
                cairo_curve_to(pCairo, here.x + 2.0 / 3 * (p0.x - here.x), here.y + 2.0 / 3 * (p0.y - here.y),
                               p1.x + 2.0 / 3 * (p0.x - p1.x), p1.y + 2.0 / 3 * (p0.y - p1.y), p1.x, p1.y);
                here = p1;
                break;
            }
            case OutlineCommand::Cubic: {
                const auto p1 = transform(command.p[1]);
                const auto p2 = transform(command.p[2]);
                cairo_curve_to(pCairo, p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
                here = p2;
                break;
            }
            case OutlineCommand::Close: cairo_close_path(pCairo); break;
            }
        }
        cairo_fill(pCairo);
    }
    cairo_surface_flush(pSurface);
    std::vector<std::uint8_t> coverage(static_cast<size_t>(nSide) * nSide);
    const unsigned char* pData = cairo_image_surface_get_data(pSurface);
    const int nStride = cairo_image_surface_get_stride(pSurface);
    for (int y = 0; y < nSide; ++y)
        std::copy(pData + y * nStride, pData + y * nStride + nSide, coverage.begin() + y * nSide);
    cairo_destroy(pCairo);
    cairo_surface_destroy(pSurface);
    return coverage;
}

#endif

// Ours: each stroke's coverage over those before, a + b (1 - a), as OVER.
std::vector<std::uint8_t> OurCoverage(const CharStrokes& strokes, const FrameToPixels& transform, int nSide)
{
    pictures::CoverageRaster raster(nSide, nSide);
    std::vector<std::uint8_t> total(static_cast<size_t>(nSide) * nSide, 0);
    std::vector<std::uint8_t> coverage;
    for (const auto& stroke : strokes.strokes) {
        pictures::AddOutline(&raster, stroke.outline, transform);
        raster.Resolve(&coverage);
        for (size_t i = 0; i < total.size(); ++i)
            total[i] = static_cast<std::uint8_t>(total[i] + (coverage[i] * (255 - total[i]) + 127) / 255);
    }
    return total;
}

TEST(StrokeRaster, MatchesCairoOnEveryCharacterAtThePaneSizes)
{
#ifndef LUMBEK_HAVE_CAIRO
    GTEST_SKIP() << "cairo's development files are not installed (scripts/install-deps.sh)";
#else
    std::string why;
    const auto files = pictures_test::ReadStrokeDataFiles(&why);
    if (files.empty())
        GTEST_SKIP() << why;
    // Tolerance: a pixel differs by more than kNear (of 255) on at most
    // kShareOver of a size's pixels, by at most kFar on any. Measured: over
    // 16 on 0.10%, 0.09% and 0.07% of the pixels at 80, 120 and 160 px,
    // worst 36, 65 and 66 (where a stroke's outline crosses itself), the
    // mean difference under 0.4.
    const int kNear = 16;
    const double kShareOver = 0.002;
    const int kFar = 96;
    for (int nSide : {80, 120, 160}) {
        const FrameToPixels transform{static_cast<float>(nSide) / pictures::kStrokeFrameUnits, 0, 0};
        size_t nPixels = 0;
        size_t nOver = 0;
        size_t nInked = 0;
        int nWorst = 0;
        std::string worst;
        double sumDifference = 0;
        for (const auto& file : files) {
            CharStrokes strokes;
            ASSERT_EQ(pictures::StrokeRefusal::None,
                      pictures::ReadStrokeJson(file.bytes.data(), file.bytes.size(), &strokes));
            const auto ours = OurCoverage(strokes, transform, nSide);
            const auto theirs = CairoCoverage(strokes, transform, nSide);
            for (size_t i = 0; i < ours.size(); ++i) {
                const int d = std::abs(ours[i] - theirs[i]);
                sumDifference += d;
                nOver += d > kNear;
                nInked += theirs[i] != 0;
                if (d > nWorst) {
                    nWorst = d;
                    worst = file.name;
                }
            }
            nPixels += ours.size();
        }
        std::printf("%d px: %zu pixels (%zu inked), mean difference %.3f/255, %.4f%% over %d, worst %d (%s)\n", nSide,
                    nPixels, nInked, sumDifference / nPixels, 100.0 * nOver / nPixels, kNear, nWorst,
                    worst.c_str());
        EXPECT_GT(nInked, nPixels / 10);
        EXPECT_LE(nOver, kShareOver * nPixels) << nSide << " px";
        EXPECT_LE(nWorst, kFar) << nSide << " px, " << worst;
    }
#endif
}

}  // namespace
