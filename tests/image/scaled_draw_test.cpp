// Drawing a held picture scaled by a DPI factor: centred by the same rule
// as Draw, kept inside its rectangle, and at factors that filter, no trace
// of the transparent colour at the picture's edge.

#include "image/image_holder.h"
#include "tests/image/picture_builders.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <string>

using image_tests::ColourAt;
using image_tests::TestDib;
using test_support::DibCanvas;

namespace {

// The key is red and the figure blue: a filter that blends the key into
// the figure's edge gives pixels with more red than green, which a blend
// of the figure with white never does.
constexpr COLORREF KEY = RGB(200, 30, 0);
constexpr COLORREF FIGURE = RGB(0, 0, 200);
// What the target shows before the drawing: neither white nor any colour
// of the picture.
constexpr COLORREF BACKDROP = RGB(10, 140, 60);

HBITMAP MakePicture(int w, int h, const ColourAt& colour)
{
    TestDib picture(w, h, 32);
    picture.Paint(colour);
    return picture.Detach();
}

// A figure inside a one-pixel frame of the key colour.
ColourAt FramedFigure(int w, int h)
{
    return [w, h](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? KEY : FIGURE; };
}

// The figure everywhere but the top-left pixel, which makes it the key: the
// figure then covers every row's first and every column's top pixel but
// that one's, and the scaled picture's bounds are exact whatever the
// scaling's rounding.
COLORREF KeyInTheCorner(int x, int y)
{
    return x == 0 && y == 0 ? KEY : FIGURE;
}

struct Drawn {
    RECT rcChanged = {0, 0, 0, 0};  // the pixels that no longer show the backdrop
    std::wstring problem;
};

// Draws a w x h picture scaled by nDpi / 96 into (x, y, cx, cy) of a
// target of tw x th filled with the backdrop, and reads what changed.
Drawn DrawScaled(int w, int h, const ColourAt& colour, int nDpi, int x, int y, int cx, int cy, int tw, int th)
{
    CNivImage image;
    image.Attach(MakePicture(w, h, colour), IMG_BITMAP | IMG_OWNED);
    DibCanvas target(tw, th, 32);
    target.Fill(BACKDROP);
    {
        CDC dc(target.Dc());
        image.DrawScaled(&dc, x, y, cx, cy, nDpi, 96);
    }
    Drawn drawn;
    drawn.rcChanged = {tw, th, 0, 0};
    const std::vector<COLORREF> pixels = test_support::ReadPixels(target.Dc(), tw, th);
    for (int py = 0; py < th; ++py) {
        for (int px = 0; px < tw; ++px) {
            const COLORREF c = pixels[static_cast<size_t>(py * tw + px)];
            if (c == BACKDROP)
                continue;
            drawn.rcChanged.left = std::min<LONG>(drawn.rcChanged.left, px);
            drawn.rcChanged.top = std::min<LONG>(drawn.rcChanged.top, py);
            drawn.rcChanged.right = std::max<LONG>(drawn.rcChanged.right, px + 1);
            drawn.rcChanged.bottom = std::max<LONG>(drawn.rcChanged.bottom, py + 1);
            if (GetRValue(c) > GetGValue(c) && drawn.problem.empty())
                drawn.problem = L"the key's red at " + std::to_wstring(px) + L"," + std::to_wstring(py);
        }
    }
    return drawn;
}

TEST(ScaledDraw, IsCentredAsDrawCentresHalvingEachSizeApart)
{
    // Columns: picture w x h, DPI, rectangle x y cx cy, where the scaled
    // picture lands: x + cx / 2 - dw / 2, each halved apart, so that an odd
    // scaled width in an even rectangle lands a pixel right of
    // (cx - dw) / 2.
    const struct {
        int w, h, nDpi;
        int x, y, cx, cy;
        RECT rcLands;
    } kCases[] = {
        // 9 x 6 (MulDiv rounds 8.75 and 6.25) at (0 + 10 - 4, 0 + 7 - 3).
        {7, 5, 120, 0, 0, 20, 14, {6, 4, 6 + 9, 4 + 6}},
        // 14 x 10 at (1 + 10 - 7, 1 + 5 - 5).
        {7, 5, 192, 1, 1, 21, 11, {4, 1, 4 + 14, 1 + 10}},
        // 8 x 8 (7.5 rounds up) at (2 + 4 - 4, 3 + 4 - 4).
        {5, 5, 144, 2, 3, 9, 9, {2, 3, 2 + 8, 3 + 8}},
        // 7 x 5 (6.51 rounds up, 5.21 down) at (3 + 5 - 3, 2 + 3 - 2).
        {5, 4, 125, 3, 2, 11, 7, {5, 3, 5 + 7, 3 + 5}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.nDpi));
        const Drawn drawn = DrawScaled(c.w, c.h, KeyInTheCorner, c.nDpi, c.x, c.y, c.cx, c.cy, 32, 24);
        EXPECT_EQ(drawn.rcChanged.left, c.rcLands.left);
        EXPECT_EQ(drawn.rcChanged.top, c.rcLands.top);
        EXPECT_EQ(drawn.rcChanged.right, c.rcLands.right);
        EXPECT_EQ(drawn.rcChanged.bottom, c.rcLands.bottom);
    }
}

TEST(ScaledDraw, FilteredEdgesBlendWithWhiteNeverWithTheKey)
{
    for (const int nDpi : {120, 144}) {
        SCOPED_TRACE(nDpi);
        const Drawn drawn = DrawScaled(9, 7, FramedFigure(9, 7), nDpi, 0, 0, 32, 24, 32, 24);
        EXPECT_EQ(drawn.problem, L"");
        EXPECT_LT(drawn.rcChanged.left, drawn.rcChanged.right) << "nothing drawn";
    }
}

TEST(ScaledDraw, APictureLargerThanItsRectangleStaysInside)
{
    // 20 x 16 scaled past a rectangle of 10 x 8 at (5, 6), centred on it:
    // all of the rectangle changes, and nothing else.
    for (const int nDpi : {192, 120}) {
        SCOPED_TRACE(nDpi);
        const Drawn drawn = DrawScaled(20, 16, KeyInTheCorner, nDpi, 5, 6, 10, 8, 32, 24);
        EXPECT_EQ(drawn.rcChanged.left, 5);
        EXPECT_EQ(drawn.rcChanged.top, 6);
        EXPECT_EQ(drawn.rcChanged.right, 15);
        EXPECT_EQ(drawn.rcChanged.bottom, 14);
    }
}

}  // namespace
