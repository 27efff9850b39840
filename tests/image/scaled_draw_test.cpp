// Drawing a held picture scaled by a DPI factor: centred by the same rule
// as Draw, kept inside its rectangle, and at factors that filter, no trace
// of the transparent colour at the picture's edge.

#include "image/image_holder.h"
#include "tests/image/picture_builders.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

// A picture larger than most rectangles it is drawn into: every pixel its
// own colour (red and green from x and y, blue from both), and the key
// scattered over it, the top-left pixel among them.
constexpr int kLargeW = 61;
constexpr int kLargeH = 47;
bool IsKeyPixel(int x, int y)
{
    return (x * y + x) % 11 == 0;
}
COLORREF LargePixel(int x, int y)
{
    return IsKeyPixel(x, y) ? KEY : RGB(x * 4 + 1, y * 5 + 2, (x * 7 + y * 3) % 200 + 20);
}

// Draws the large picture (w x h of it) into (x, y, cx, cy) of a 200 x 150
// backdrop; every pixel of the target.
std::vector<COLORREF> DrawLarge(int nDpi, int x, int y, int cx, int cy, int w = kLargeW, int h = kLargeH)
{
    CNivImage image;
    image.Attach(MakePicture(w, h, LargePixel), IMG_BITMAP | IMG_OWNED);
    DibCanvas target(200, 150, 32);
    target.Fill(BACKDROP);
    {
        CDC dc(target.Dc());
        image.DrawScaled(&dc, x, y, cx, cy, nDpi, 96);
    }
    return test_support::ReadPixels(target.Dc(), 200, 150);
}

TEST(ScaledDraw, AtWholeFactorsEveryPixelShownIsItsSourcePixel)
{
    // Columns: DPI, rectangle x y cx cy: inside the scaled picture both ways,
    // at odd places, wider than it but not as high, and one it covers whole.
    const struct {
        int nDpi;
        int x, y, cx, cy;
    } kCases[] = {
        {480, 13, 7, 97, 61},  {480, 0, 0, 200, 150}, {192, 31, 3, 150, 40}, {288, 5, 11, 37, 129},
        {192, 1, 2, 131, 99},  {96 * 4, 60, 70, 3, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.nDpi) + " DPI into " + std::to_string(c.cx) + "x" + std::to_string(c.cy) +
                     " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        const std::vector<COLORREF> pixels = DrawLarge(c.nDpi, c.x, c.y, c.cx, c.cy);
        const int k = c.nDpi / 96;
        const int px = c.x + c.cx / 2 - kLargeW * k / 2;
        const int py = c.y + c.cy / 2 - kLargeH * k / 2;
        int nWrong = 0;
        for (int ty = 0; ty < 150 && nWrong < 5; ++ty) {
            for (int tx = 0; tx < 200 && nWrong < 5; ++tx) {
                const bool bInRect = tx >= c.x && tx < c.x + c.cx && ty >= c.y && ty < c.y + c.cy;
                const bool bInPicture = tx >= px && tx < px + kLargeW * k && ty >= py && ty < py + kLargeH * k;
                COLORREF expected = BACKDROP;
                if (bInRect && bInPicture) {
                    const int sx = (tx - px) / k;
                    const int sy = (ty - py) / k;
                    expected = IsKeyPixel(sx, sy) ? BACKDROP : LargePixel(sx, sy);
                }
                const COLORREF got = pixels[static_cast<size_t>(ty * 200 + tx)];
                if (got != expected) {
                    ++nWrong;
                    ADD_FAILURE() << "at " << tx << "," << ty << ": " << std::hex << got << " for " << expected;
                }
            }
        }
    }
}

// Checks every pixel of a drawing of the large picture into (x, y, cx, cy)
// at a filtering factor, whose whole scaled copy lands at (3, 2); false
// with the first pixel off the model in *pProblem.
bool BlendsOnlyAroundEachPixel(const std::vector<COLORREF>& pixels, const std::vector<COLORREF>& whole, int w, int h,
                               int nDpi, int x, int y, int cx, int cy, std::string* pProblem)
{
    const int dw = MulDiv(w, nDpi, 96);
    const int dh = MulDiv(h, nDpi, 96);
    const auto problem = [&](const char* what, int tx, int ty) {
        *pProblem = std::string(what) + " at " + std::to_string(tx) + "," + std::to_string(ty);
        return false;
    };
    for (int ty = 0; ty < 150; ++ty) {
        for (int tx = 0; tx < 200; ++tx) {
            const bool bInRect = tx >= x && tx < x + cx && ty >= y && ty < y + cy;
            const COLORREF got = pixels[static_cast<size_t>(ty * 200 + tx)];
            if (!bInRect) {
                if (got != BACKDROP)
                    return problem("drawn outside", tx, ty);
                continue;
            }
            if (got == BACKDROP) {
                bool bBackdropNear = false;
                for (int ny = ty - 1; ny <= ty + 1; ++ny)
                    for (int nx = tx - 1; nx <= tx + 1; ++nx)
                        bBackdropNear = bBackdropNear || whole[static_cast<size_t>(ny * 200 + nx)] == BACKDROP;
                if (!bBackdropNear)
                    return problem("transparent", tx, ty);
                continue;
            }
            const int sx = (tx - 3) * w / dw;
            const int sy = (ty - 2) * h / dh;
            int lo[3] = {255, 255, 255}, hi[3] = {255, 255, 255};  // white
            for (int ny = std::max(0, sy - 1); ny <= std::min(h - 1, sy + 1); ++ny) {
                for (int nx = std::max(0, sx - 1); nx <= std::min(w - 1, sx + 1); ++nx) {
                    if (IsKeyPixel(nx, ny))
                        continue;
                    const COLORREF c = LargePixel(nx, ny);
                    const int channels[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
                    for (int i = 0; i < 3; ++i) {
                        lo[i] = std::min(lo[i], channels[i]);
                        hi[i] = std::max(hi[i], channels[i]);
                    }
                }
            }
            const int channels[3] = {GetRValue(got), GetGValue(got), GetBValue(got)};
            for (int i = 0; i < 3; ++i) {
                if (channels[i] < lo[i] - 1 || channels[i] > hi[i] + 1)
                    return problem("a colour from elsewhere", tx, ty);
            }
        }
    }
    return true;
}

// At a filtering factor a cut picture is cut where its scale stays the
// whole picture's, and filtered with a source pixel beyond each cut: it
// shows exactly what a drawing of the whole picture shows there. Each pixel
// is checked against the model too: transparent only where the whole
// picture shows the backdrop at it or beside it, and every channel within
// the range of the source pixels around the one it maps to and of white,
// which the key's pixels become before the filter.
TEST(ScaledDraw, AtFilteringFactorsACutPictureShowsWhatTheWholeOneShowsThere)
{
    // Columns: picture w x h, DPI. 64 x 48 cuts every 4 source pixels at
    // 120 and 168 DPI, every 2 at 144; 61 x 47 at 250 DPI is never cut.
    const struct {
        int w, h, nDpi;
    } kCases[] = {{64, 48, 120}, {64, 48, 144}, {64, 48, 168}, {61, 47, 250}};
    for (const auto& [w, h, nDpi] : kCases) {
        const int dw = MulDiv(w, nDpi, 96);
        const int dh = MulDiv(h, nDpi, 96);
        // The whole picture at (3, 2), and a rectangle inside it centred alike.
        const std::vector<COLORREF> whole = DrawLarge(nDpi, 3, 2, dw, dh, w, h);
        const int cx = dw / 2 * 2 - 30, cy = dh / 2 * 2 - 22;
        const int x = 3 + dw / 2 - cx / 2, y = 2 + dh / 2 - cy / 2;
        const std::vector<COLORREF> cut = DrawLarge(nDpi, x, y, cx, cy, w, h);
        std::string problem;
        EXPECT_TRUE(BlendsOnlyAroundEachPixel(whole, whole, w, h, nDpi, 3, 2, dw, dh, &problem))
            << nDpi << " DPI, whole: " << problem;
        EXPECT_TRUE(BlendsOnlyAroundEachPixel(cut, whole, w, h, nDpi, x, y, cx, cy, &problem))
            << nDpi << " DPI, cut: " << problem;
        int nDiffering = 0;
        for (int ty = y; ty < y + cy; ++ty)
            for (int tx = x; tx < x + cx; ++tx)
                nDiffering += cut[static_cast<size_t>(ty * 200 + tx)] != whole[static_cast<size_t>(ty * 200 + tx)];
        EXPECT_EQ(nDiffering, 0) << nDpi << " DPI: pixels unlike the whole picture's";
    }
}

}  // namespace
