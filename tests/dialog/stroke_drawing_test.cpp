// Strokes drawn into a DC through a real DIB section: exactly what the
// portable painter makes of the same pixels, inside the rectangle only,
// and at 192 DPI from the outlines at twice the size, not pixel-doubled.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialog/stroke_drawing.h"
#include "pictures/stroke_json.h"
#include "pictures/stroke_transform.h"
#include "tests/support/pixels.h"

namespace {

using test_support::DibCanvas;

// Two strokes unlike each other and unlike their mirror images: a bar
// across the upper part drawn left to right, then a post down the left.
constexpr char kStrokeFile[] = R"({"strokes": [
  "M 200 700 L 800 700 L 800 620 L 200 620 Z",
  "M 250 600 L 330 600 L 330 100 L 250 100 Z"],
  "medians": [[[220, 660], [780, 660]], [[290, 590], [290, 110]]],
  "radStrokes": []})";

pictures::CharStrokes TestStrokes()
{
    pictures::CharStrokes strokes;
    EXPECT_EQ(pictures::ReadStrokeJson(kStrokeFile, std::strlen(kStrokeFile), &strokes),
              pictures::StrokeRefusal::None);
    return strokes;
}

// Every pixel distinct from its neighbours, and from the stroke colours.
COLORREF Backdrop(int x, int y)
{
    return RGB(100 + (x * 7) % 120, 60 + (y * 5) % 150, 30 + ((x + 2 * y) % 9) * 20);
}

void PaintBackdrop(HDC hDC, int w, int h)
{
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            SetPixelV(hDC, x, y, Backdrop(x, y));
    }
}

TEST(StrokeDrawing, IsThePaintersOwnPixelsInsideTheRectangleAndNothingOutside)
{
    const pictures::CharStrokes strokes = TestStrokes();
    ASSERT_EQ(strokes.strokes.size(), 2u);
    constexpr int kW = 140;
    constexpr int kH = 100;
    const RECT rc = {7, 5, 7 + 121, 5 + 87};  // odd sizes, off the origin
    const int rw = rc.right - rc.left;
    const int rh = rc.bottom - rc.top;
    // Columns: progress (strokes done, length drawn of the next), DPI.
    const struct {
        pictures::StrokeProgress progress;
        UINT nDpi;
    } kCases[] = {{{2, 0}, 96}, {{0, 0}, 96}, {{1, 200}, 96}, {{1, 200}, 144}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.progress.nDone) + " done, " + std::to_string(c.nDpi) + " DPI");
        DibCanvas target(kW, kH, 32);
        PaintBackdrop(target.Dc(), kW, kH);
        {
            CDC dc(target.Dc());
            ASSERT_TRUE(DrawStrokes(dc, rc, strokes, c.progress, c.nDpi));
        }
        // The same backdrop, painted by the painter alone.
        std::vector<std::uint8_t> expected(static_cast<size_t>(rw) * rh * 4);
        for (int y = 0; y < rh; ++y) {
            for (int x = 0; x < rw; ++x) {
                const COLORREF colour = Backdrop(rc.left + x, rc.top + y);
                std::uint8_t* p = &expected[(static_cast<size_t>(y) * rw + x) * 4];
                p[0] = GetBValue(colour);
                p[1] = GetGValue(colour);
                p[2] = GetRValue(colour);
            }
        }
        pictures::BgraBuffer buffer{expected.data(), rw, rh, static_cast<size_t>(rw) * 4};
        ASSERT_TRUE(pictures::PaintStrokes(strokes, pictures::PaneTransform(rw, rh, static_cast<int>(c.nDpi)),
                                           c.progress, pictures::StrokeColours{}, buffer));
        EXPECT_TRUE(test_support::PixelsMatch(target.Dc(), kW, kH, [&](int x, int y) {
            if (x < rc.left || x >= rc.right || y < rc.top || y >= rc.bottom)
                return Backdrop(x, y);
            const std::uint8_t* p = &expected[(static_cast<size_t>(y - rc.top) * rw + (x - rc.left)) * 4];
            return RGB(p[2], p[1], p[0]);
        }));
    }
}

// The bounds of the pixels that are not the backdrop.
RECT ChangedBounds(HDC hDC, int w, int h)
{
    RECT rc = {w, h, 0, 0};
    const std::vector<COLORREF> pixels = test_support::ReadPixels(hDC, w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (pixels[static_cast<size_t>(y) * w + x] == RGB(240, 240, 240))
                continue;
            rc.left = std::min<LONG>(rc.left, x);
            rc.top = std::min<LONG>(rc.top, y);
            rc.right = std::max<LONG>(rc.right, x + 1);
            rc.bottom = std::max<LONG>(rc.bottom, y + 1);
        }
    }
    return rc;
}

TEST(StrokeDrawing, TwiceTheDpiDrawsTwiceTheSizeWithEdgesAsFineAsAtNinetySix)
{
    const pictures::CharStrokes strokes = TestStrokes();
    RECT bounds[2] = {};
    int nEdgeLevels[2] = {};
    const UINT kDpis[2] = {96, 192};
    for (int i = 0; i < 2; ++i) {
        const int w = 313 * static_cast<int>(kDpis[i]) / 96;
        const int h = 91 * static_cast<int>(kDpis[i]) / 96;
        DibCanvas target(w, h, 32);
        target.Fill(RGB(240, 240, 240));
        {
            CDC dc(target.Dc());
            ASSERT_TRUE(DrawStrokes(dc, RECT{0, 0, w, h}, strokes, {2, 0}, kDpis[i]));
        }
        bounds[i] = ChangedBounds(target.Dc(), w, h);
        // Across the post's left edge (50 units right of the bar's) at the
        // glyph's middle row: the partly covered pixels between the hatch's
        // gray and the ink's black.
        const int y = (bounds[i].top + bounds[i].bottom) / 2 + 5;
        std::vector<COLORREF> levels;
        for (int x = bounds[i].left - 1; x < bounds[i].left + 8 * static_cast<int>(kDpis[i]) / 96; ++x) {
            const COLORREF c = GetPixel(target.Dc(), x, y);
            if (c != RGB(240, 240, 240) && c != RGB(0, 0, 0))
                levels.push_back(c);
        }
        nEdgeLevels[i] = static_cast<int>(levels.size());
    }
    // The glyph's box doubles, to the pixel that rounding moves.
    EXPECT_NEAR(bounds[1].right - bounds[1].left, 2 * (bounds[0].right - bounds[0].left), 2);
    EXPECT_NEAR(bounds[1].bottom - bounds[1].top, 2 * (bounds[0].bottom - bounds[0].top), 2);
    // The edge falls inside a pixel at both DPIs (at 19.5 and 39.1 pixels
    // from the bar's): one partly covered pixel each; a glyph doubled from
    // 96 DPI would have two at 192.
    EXPECT_EQ(nEdgeLevels[0], 1);
    EXPECT_EQ(nEdgeLevels[1], 1);
}

TEST(StrokeDrawing, AnEmptyRectangleDrawsNothing)
{
    const pictures::CharStrokes strokes = TestStrokes();
    DibCanvas target(8, 8, 32);
    target.Fill(RGB(1, 2, 3));
    CDC dc(target.Dc());
    EXPECT_FALSE(DrawStrokes(dc, RECT{4, 4, 4, 8}, strokes, {2, 0}, 96));
    EXPECT_TRUE(test_support::PixelsMatch(target.Dc(), 8, 8, [](int, int) { return RGB(1, 2, 3); }));
}

}  // namespace
