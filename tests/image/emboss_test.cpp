// The embossed disabled look: the figure (every pixel that is not of the
// source's background colour) in the button-shadow colour over the same
// figure in the button-highlight colour one pixel to the right and down.

#include "image/image_holder.h"
#include "tests/image/picture_builders.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

using image_tests::Backdrop;
using test_support::DibCanvas;
using test_support::PixelsMatch;

namespace {

constexpr int W = 16;
constexpr int H = 12;
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);

using Points = std::set<std::pair<int, int>>;

// A destination over the backdrop and a white source, each borrowed by a CDC.
struct EmbossScene {
    DibCanvas dst{W, H, 32};
    DibCanvas src{W, H, 32};
    CDC dcDst{dst.Dc()};
    CDC dcSrc{src.Dc()};

    EmbossScene()
    {
        image_tests::Paint(dst.Dc(), W, H, Backdrop);
        src.Fill(WHITE);
    }
    void Figure(const Points& points, COLORREF colour = BLACK)
    {
        for (const auto& p : points)
            SetPixelV(src.Dc(), p.first, p.second, colour);
    }
    void Emboss(int x, int y, int cx, int cy)
    {
        CNivImage image;
        image.DrawEmbossed(&dcDst, x, y, cx, cy, &dcSrc);
    }
};

// What the destination must show: shadow on the figure at (x, y), highlight
// on the figure at (x + 1, y + 1) where no shadow is, the backdrop elsewhere.
image_tests::ColourAt Embossed(int x, int y, const Points& figure)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    return [=](int px, int py) {
        if (figure.count({px - x, py - y}) != 0)
            return shadow;
        if (figure.count({px - x - 1, py - y - 1}) != 0)
            return highlight;
        return Backdrop(px, py);
    };
}

struct FigureCase {
    const char* name;
    int x, y, cx, cy;  // where the picture lands and its size
    Points figure;     // black source pixels, relative to the picture
    Points expected;   // the figure as drawn (clipped to cx by cy)
};

void PrintTo(const FigureCase& c, std::ostream* os)
{
    *os << c.name;
}

class EmbossedFigure : public ::testing::TestWithParam<FigureCase> {};

TEST_P(EmbossedFigure, ShadowOverHighlightShiftedByOne)
{
    const FigureCase& c = GetParam();
    EmbossScene scene;
    scene.Figure(c.figure);
    scene.Emboss(c.x, c.y, c.cx, c.cy);
    EXPECT_TRUE(PixelsMatch(scene.dst.Dc(), W, H, Embossed(c.x, c.y, c.expected)));
}

// columns: name, x, y, cx, cy, black source pixels, pixels that count
INSTANTIATE_TEST_SUITE_P(
    Cases, EmbossedFigure,
    ::testing::Values(
        FigureCase{"all_white", 2, 3, 8, 6, {}, {}},
        FigureCase{"one_pixel", 2, 3, 8, 6, {{4, 2}}, {{4, 2}}},
        FigureCase{"one_pixel_at_origin", 0, 0, 8, 6, {{0, 0}}, {{0, 0}}},
        // Highlight covered by the shadow where the figure continues diagonally.
        FigureCase{"diagonal_pair", 1, 1, 8, 6, {{2, 1}, {3, 2}}, {{2, 1}, {3, 2}}},
        // The highlight reaches one column and one row beyond the area.
        FigureCase{"bottom_right_corner", 3, 2, 8, 6, {{7, 5}}, {{7, 5}}},
        // Source pixels outside cx by cy are not part of the picture.
        FigureCase{"outside_the_area", 1, 1, 4, 4, {{5, 1}, {1, 6}, {2, 2}}, {{2, 2}}},
        FigureCase{"zero_width", 2, 3, 0, 6, {{0, 0}, {1, 1}}, {}},
        FigureCase{"zero_height", 2, 3, 8, 0, {{0, 0}, {1, 1}}, {}}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

// Only the background colour of the source is background: a light gray is
// figure too, although it lies nearer to white than to black.
TEST(EmbossedLook, EveryColourButTheSourceBackgroundIsFigure)
{
    struct Row {
        COLORREF colour;
        bool bFigure;
    };
    // columns: source pixel colour, counts as figure
    const Row rows[] = {{RGB(0xF0, 0xF0, 0xF0), true}, {RGB(0xC0, 0xC0, 0xC0), true},
                        {RGB(255, 255, 254), true},    {RGB(0x20, 0x20, 0x20), true},
                        {RGB(255, 0, 0), true},        {WHITE, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "source colour 0x" << std::hex << row.colour);
        EmbossScene scene;
        scene.Figure({{3, 2}}, row.colour);
        scene.Emboss(1, 1, 8, 6);
        EXPECT_TRUE(PixelsMatch(scene.dst.Dc(), W, H, Embossed(1, 1, row.bFigure ? Points{{3, 2}} : Points{})));
    }
}

TEST(EmbossedLook, BackgroundIsTheSourceBackgroundColour)
{
    EmbossScene scene;
    const COLORREF blue = RGB(0, 0, 255);
    scene.src.Fill(blue);
    scene.Figure({{1, 1}}, WHITE);
    scene.dcSrc.SetBkColor(blue);
    scene.Emboss(2, 2, 6, 6);
    EXPECT_TRUE(PixelsMatch(scene.dst.Dc(), W, H, Embossed(2, 2, {{1, 1}})));
}

// The monochrome picture has its own black-and-white colour table, so the
// destination's colours do not tint it.
TEST(EmbossedLook, DestinationColoursDoNotMatter)
{
    EmbossScene scene;
    scene.Figure({{1, 1}, {4, 3}});
    scene.dcDst.SetTextColor(RGB(200, 0, 0));
    scene.dcDst.SetBkColor(RGB(0, 200, 0));
    scene.Emboss(2, 2, 8, 6);
    EXPECT_TRUE(PixelsMatch(scene.dst.Dc(), W, H, Embossed(2, 2, {{1, 1}, {4, 3}})));
}

TEST(EmbossedLook, DestinationStateIsGivenBack)
{
    EmbossScene scene;
    scene.Figure({{1, 1}});
    HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ hOldBrush = SelectObject(scene.dst.Dc(), hBrush);
    scene.dcDst.SetTextColor(RGB(9, 8, 7));
    scene.dcDst.SetBkColor(RGB(7, 8, 9));
    scene.dcSrc.SetBkColor(WHITE);
    HGDIOBJ hSrcBitmap = GetCurrentObject(scene.src.Dc(), OBJ_BITMAP);
    HGDIOBJ hDstBitmap = GetCurrentObject(scene.dst.Dc(), OBJ_BITMAP);

    scene.Emboss(2, 2, 8, 6);

    EXPECT_EQ(GetCurrentObject(scene.dst.Dc(), OBJ_BRUSH), hBrush);
    EXPECT_EQ(GetCurrentObject(scene.dst.Dc(), OBJ_BITMAP), hDstBitmap);
    EXPECT_EQ(GetCurrentObject(scene.src.Dc(), OBJ_BITMAP), hSrcBitmap);
    EXPECT_EQ(scene.dcDst.GetTextColor(), RGB(9, 8, 7));
    EXPECT_EQ(scene.dcDst.GetBkColor(), RGB(7, 8, 9));
    EXPECT_EQ(scene.dcSrc.GetBkColor(), WHITE);
    SelectObject(scene.dst.Dc(), hOldBrush);
    EXPECT_EQ(GetObjectType(hBrush), static_cast<DWORD>(OBJ_BRUSH)) << "a brush it did not make was deleted";
    DeleteObject(hBrush);
}

}  // namespace
