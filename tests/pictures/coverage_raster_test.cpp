// Coverage filling: exact values where a shape's share of a pixel is known,
// the non-zero rule, clipping at every edge, and bounded work for shapes
// no data should hold.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "pictures/coverage_raster.h"

namespace {

using pictures::CoverageRaster;
using pictures::RasterPoint;
using Coverage = std::vector<std::uint8_t>;

// A rectangle's edges, clockwise on screen, or the other way round.
void Rectangle(CoverageRaster* pRaster, float left, float top, float right, float bottom, bool bReversed = false)
{
    RasterPoint corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int i = 0; i < 4; ++i) {
        if (bReversed)
            pRaster->Line(corners[(i + 1) % 4], corners[i]);
        else
            pRaster->Line(corners[i], corners[(i + 1) % 4]);
    }
}

Coverage Resolve(CoverageRaster* pRaster)
{
    Coverage coverage;
    pRaster->Resolve(&coverage);
    return coverage;
}

// The rows of a coverage as text, a digit a pixel: 0 to 9 by tenths.
std::vector<std::string> Rows(const Coverage& coverage, int nWidth)
{
    std::vector<std::string> rows;
    for (size_t i = 0; i < coverage.size(); i += static_cast<size_t>(nWidth)) {
        std::string row;
        for (int x = 0; x < nWidth; ++x)
            row += static_cast<char>('0' + (coverage[i + static_cast<size_t>(x)] * 9 + 127) / 255);
        rows.push_back(row);
    }
    return rows;
}

double Sum(const Coverage& coverage)
{
    double sum = 0;
    for (std::uint8_t c : coverage)
        sum += c / 255.0;
    return sum;
}

TEST(CoverageRaster, FillsWholePixelsExactlyAndSharesPartOnes)
{
    // the rectangle, the rows it gives in a 6 x 4 raster
    struct Case {
        float left, top, right, bottom;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {1, 1, 4, 3, {"000000", "099900", "099900", "000000"}},
        {1.5f, 1, 4, 3, {"000000", "059900", "059900", "000000"}},
        {1.5f, 0.5f, 4, 3, {"025500", "059900", "059900", "000000"}},
        {1.25f, 1, 1.75f, 2, {"000000", "050000", "000000", "000000"}},
        {0.5f, 0.5f, 5.5f, 3.5f, {"255552", "599995", "599995", "255552"}},
    };
    for (const Case& c : cases) {
        CoverageRaster raster(6, 4);
        Rectangle(&raster, c.left, c.top, c.right, c.bottom);
        EXPECT_EQ(c.rows, Rows(Resolve(&raster), 6)) << c.left << " " << c.top << " " << c.right << " " << c.bottom;
    }
    // The exact values: whole, a half, a quarter.
    CoverageRaster raster(4, 4);
    Rectangle(&raster, 0.5f, 0.5f, 3, 3);
    const Coverage coverage = Resolve(&raster);
    EXPECT_EQ(64, coverage[0]);
    EXPECT_EQ(128, coverage[1]);
    EXPECT_EQ(128, coverage[4]);
    EXPECT_EQ(255, coverage[5]);
    EXPECT_EQ(0, coverage[3]);
    // The rows the shape touched, beyond which all is 0.
    CoverageRaster rows(6, 8);
    Rectangle(&rows, 1, 2.5f, 4, 5);
    Coverage unused;
    const CoverageRaster::Rows touched = rows.Resolve(&unused);
    EXPECT_EQ(2, touched.nTop);
    EXPECT_EQ(5, touched.nEnd);
    EXPECT_EQ(0, rows.Resolve(&unused).nEnd);
}

TEST(CoverageRaster, CoversTheAreaOfSlantedEdgesAndCurves)
{
    const float kPi = 3.14159265f;
    // A triangle, half of 30 x 20 pixels.
    CoverageRaster triangle(40, 30);
    triangle.Line({3.3f, 2.7f}, {33.3f, 22.7f});
    triangle.Line({33.3f, 22.7f}, {3.3f, 22.7f});
    triangle.Line({3.3f, 22.7f}, {3.3f, 2.7f});
    EXPECT_NEAR(300.0, Sum(Resolve(&triangle)), 0.5);
    // A circle of radius 12 as four cubics, and as eight quadratics.
    const float r = 12;
    const float k = 0.5522847f * r;
    const RasterPoint c{16.4f, 15.8f};
    CoverageRaster cubics(33, 33);
    cubics.Cubic({c.x + r, c.y}, {c.x + r, c.y + k}, {c.x + k, c.y + r}, {c.x, c.y + r});
    cubics.Cubic({c.x, c.y + r}, {c.x - k, c.y + r}, {c.x - r, c.y + k}, {c.x - r, c.y});
    cubics.Cubic({c.x - r, c.y}, {c.x - r, c.y - k}, {c.x - k, c.y - r}, {c.x, c.y - r});
    cubics.Cubic({c.x, c.y - r}, {c.x + k, c.y - r}, {c.x + r, c.y - k}, {c.x + r, c.y});
    // Lines within the tolerance of a curve lose at most the tolerance
    // times its length.
    const double nLoss = pictures::kCurveTolerance * 2 * kPi * r;
    const double nCubics = Sum(Resolve(&cubics));
    EXPECT_LT(nCubics, kPi * r * r);
    EXPECT_GT(nCubics, kPi * r * r - nLoss);
    CoverageRaster quads(33, 33);
    for (int i = 0; i < 8; ++i) {
        const float a0 = kPi / 4 * i;
        const float a1 = kPi / 4 * (i + 1);
        const float rc = r / std::cos(kPi / 8);
        quads.Quad({c.x + r * std::cos(a0), c.y + r * std::sin(a0)},
                   {c.x + rc * std::cos((a0 + a1) / 2), c.y + rc * std::sin((a0 + a1) / 2)},
                   {c.x + r * std::cos(a1), c.y + r * std::sin(a1)});
    }
    // Eight quadratics bulge beyond the circle by 0.33% of its area.
    EXPECT_NEAR(kPi * r * r * 1.0033, Sum(Resolve(&quads)), nLoss);
    // A curve bent hard is cut into enough lines to stay within the
    // tolerance of its area: a quadratic's area against its chord is 2/3 of
    // the triangle of its points.
    CoverageRaster bent(64, 64);
    bent.Quad({2, 60}, {32, -56}, {62, 60});
    bent.Line({62, 60}, {2, 60});
    const double nBent = Sum(Resolve(&bent));
    EXPECT_LT(nBent, 2.0 / 3 * 60 * 116 / 2);
    EXPECT_GT(nBent, 2.0 / 3 * 60 * 116 / 2 - pictures::kCurveTolerance * 2 * 70);
}

TEST(CoverageRaster, FillsByTheNonZeroRule)
{
    // Two squares turning the same way overlap as one shape; a square inside
    // one turning the other way is a hole.
    CoverageRaster same(8, 4);
    Rectangle(&same, 1, 1, 5, 3);
    Rectangle(&same, 3, 0, 7, 4);
    EXPECT_EQ((std::vector<std::string>{"000999900", "099999900", "099999900", "000999900"}),
              [&] {
                  auto rows = Rows(Resolve(&same), 8);
                  for (auto& row : rows)
                      row += '0';
                  return rows;
              }());
    CoverageRaster hole(8, 4);
    Rectangle(&hole, 0, 0, 8, 4);
    Rectangle(&hole, 2, 1, 6, 3, true);
    EXPECT_EQ((std::vector<std::string>{"99999999", "99000099", "99000099", "99999999"}), Rows(Resolve(&hole), 8));
    // The same rectangle turning either way covers the same.
    CoverageRaster forwards(6, 4);
    CoverageRaster backwards(6, 4);
    Rectangle(&forwards, 0.7f, 0.2f, 4.1f, 3.6f);
    Rectangle(&backwards, 0.7f, 0.2f, 4.1f, 3.6f, true);
    EXPECT_EQ(Resolve(&forwards), Resolve(&backwards));
}

TEST(CoverageRaster, ClipsAtEveryEdge)
{
    // A shape reaching past each edge covers what a shape cut at the edges
    // covers, and one wholly outside covers nothing.
    const float kFar = 1000;
    // the rectangle beyond the buffer, the same cut at its edges
    struct Case {
        float left, top, right, bottom;
        float cutLeft, cutTop, cutRight, cutBottom;
    };
    const Case cases[] = {
        {-kFar, 1.5f, 3.5f, 4, 0, 1.5f, 3.5f, 4},
        {2.5f, -kFar, 4, 2.25f, 2.5f, 0, 4, 2.25f},
        {1.5f, 1.5f, kFar, 3.5f, 1.5f, 1.5f, 7, 3.5f},
        {1.5f, 2.5f, 4, kFar, 1.5f, 2.5f, 4, 5},
        {-kFar, -kFar, kFar, kFar, 0, 0, 7, 5},
        {-kFar, 1, -1, 3, 0, 0, 0, 0},
        {8, 1, kFar, 3, 0, 0, 0, 0},
        {1, -kFar, 3, -0.5f, 0, 0, 0, 0},
        {1, 5, 3, kFar, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " " << c.top << " " << c.right << " " << c.bottom);
        CoverageRaster far(7, 5);
        Rectangle(&far, c.left, c.top, c.right, c.bottom);
        CoverageRaster cut(7, 5);
        Rectangle(&cut, c.cutLeft, c.cutTop, c.cutRight, c.cutBottom);
        EXPECT_EQ(Resolve(&cut), Resolve(&far));
    }
    // A slanted edge crossing the left and right edges: what lies inside is
    // the shape cut at them, (0, 10/3) (10, 20/3) (10, 10) (0, 10).
    CoverageRaster slanted(10, 10);
    slanted.Line({-10, 0}, {20, 10});
    slanted.Line({20, 10}, {-10, 10});
    slanted.Line({-10, 10}, {-10, 0});
    CoverageRaster inside(10, 10);
    inside.Line({0, 10.0f / 3}, {10, 20.0f / 3});
    inside.Line({10, 20.0f / 3}, {10, 10});
    inside.Line({10, 10}, {0, 10});
    inside.Line({0, 10}, {0, 10.0f / 3});
    const Coverage expected = Resolve(&inside);
    const Coverage actual = Resolve(&slanted);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1) << i % 10 << ", " << i / 10;
}

TEST(CoverageRaster, StaysBoundedForHostileShapes)
{
    const float kNan = std::numeric_limits<float>::quiet_NaN();
    const float kInfinity = std::numeric_limits<float>::infinity();
    CoverageRaster raster(16, 16);
    raster.Line({kNan, 1}, {3, 4});
    raster.Line({1, kInfinity}, {3, 4});
    raster.Quad({0, 0}, {kNan, kNan}, {5, 5});
    raster.Cubic({0, 0}, {1e30f, -1e30f}, {-1e30f, 1e30f}, {5, 5});
    raster.Cubic({5, 5}, {1e30f, 1e30f}, {-1e30f, -1e30f}, {0, 0});
    const Coverage coverage = Resolve(&raster);
    ASSERT_EQ(256u, coverage.size());
    // Whatever it covers, the raster is empty again after.
    CoverageRaster again(16, 16);
    EXPECT_EQ(Resolve(&again), Resolve(&raster));
    // Sides it refuses.
    for (auto size : {std::pair<int, int>{0, 5}, {5, 0}, {-1, 5}, {pictures::kMaxRasterSide + 1, 5},
                      {5, pictures::kMaxRasterSide + 1}}) {
        CoverageRaster refused(size.first, size.second);
        EXPECT_EQ(0, refused.Width());
        refused.Line({0, 0}, {3, 3});
        EXPECT_TRUE(Resolve(&refused).empty());
    }
    EXPECT_EQ(4096, pictures::kMaxRasterSide);
    EXPECT_EQ(256, pictures::kMaxCurveLines);
}

}  // namespace
