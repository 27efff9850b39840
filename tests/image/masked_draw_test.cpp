// Transparent drawing through a mask: pixels of the transparent colour let
// the background show, the rest is the picture, gray or in the disabled look.

#include "image/image_holder.h"
#include "tests/support/failing_allocations.h"
#include "tests/image/picture_builders.h"
#include "tests/image/system_colours.h"
#include "tests/support/gray_model.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using image_tests::Backdrop;
using image_tests::ColourAt;
using test_support::DibCanvas;
using test_support::PixelsMatch;

namespace {

// The canvas is 12 by 10 and the area drawn 10 by 9, which leaves two columns on the right and one
// row at the bottom as margin.
constexpr int W = 12;
constexpr int H = 10;
constexpr int CX = 10;  // the area drawn; the margin beyond it must stay as it is
constexpr int CY = 9;

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF RED = RGB(255, 0, 0);  // gray 76
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GRAY76 = RGB(76, 76, 76);
constexpr COLORREF GREEN129 = RGB(0, 129, 0);  // gray 76 too
constexpr COLORREF OCHRE = RGB(200, 150, 50);
constexpr COLORREF MAGENTA = RGB(255, 0, 255);

// Holds each colour the pictures use, so an 8-bpp source stores them exactly. A new picture colour
// must be added here, or it would be stored as the nearest entry and the comparison would fail.
std::vector<RGBQUAD> Palette()
{
    std::vector<RGBQUAD> palette;
    for (COLORREF c : {WHITE, BLACK, RED, BLUE, GRAY76, GREEN129, OCHRE, MAGENTA})
        palette.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
    return palette;
}

// Checks only the upper bounds; a caller that can pass negative coordinates must test for them
// itself.
bool InArea(int x, int y)
{
    return x < CX && y < CY;
}

// Pictures.
COLORREF Figure(int x, int y)
{
    static const COLORREF colours[] = {BLUE, GRAY76, GREEN129, OCHRE};
    // Row 0 starts blue, gray, green, ochre, and each row below is shifted by two: (0, 1) gives
    // index 2, green. Neighbours always differ, so a shift by one pixel shows. RED and MAGENTA
    // never occur, which leaves them free as transparent colours.
    return colours[(x + 2 * y) % 4];
}
// The frame is two pixels thick, so inner shows at x 2 to 7 and y 2 to 6. It gets the canvas
// coordinates, not ones counted from the frame. The margin beyond the area takes the frame colour
// too.
ColourAt Framed(COLORREF frame, ColourAt inner)
{
    return [=](int x, int y) { return x < 2 || y < 2 || x >= CX - 2 || y >= CY - 2 ? frame : inner(x, y); };
}
ColourAt Plain(COLORREF colour)
{
    return [=](int, int) { return colour; };
}
// Replaces a single pixel and passes the others through to picture.
ColourAt WithPixel(ColourAt picture, int px, int py, COLORREF colour)
{
    return [=](int x, int y) { return x == px && y == py ? colour : picture(x, y); };
}

// What the destination must show.
ColourAt Over(ColourAt picture, COLORREF transparent, bool bGray)
{
    return [=](int x, int y) {
        const COLORREF c = picture(x, y);
        // Transparency is decided on the original colour, before any graying.
        if (!InArea(x, y) || c == transparent)
            return Backdrop(x, y);
        return bGray ? test_support::ExpectedGray(c) : c;
    };
}
// Models the disabled look: the figure in the shadow colour, over a copy of itself in the
// highlight colour one pixel right and down. The system colours are read when this function is
// called, so a changed highlight must already be in force by then.
ColourAt Disabled(ColourAt picture, COLORREF transparent)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    auto isFigure = [=](int x, int y) {
        // The look-up one pixel up and left reaches -1 in the first row and column, where there is
        // no figure.
        if (x < 0 || y < 0 || !InArea(x, y))
            return false;
        const COLORREF c = picture(x, y);
        // White counts as background along with the transparent colour, so a wholly white picture
        // has no figure and leaves the backdrop untouched.
        return c != WHITE && c != transparent;
    };
    return [=](int x, int y) {
        if (!InArea(x, y))
            return Backdrop(x, y);
        // Shadow is tested first and wins where the two overlap. With one black pixel at (5, 4),
        // that pixel is shadow, (6, 5) is highlight and the rest is backdrop.
        if (isFigure(x, y))
            return shadow;
        // A pure white highlight is as transparent as the white canvas.
        if (isFigure(x - 1, y - 1) && highlight != WHITE)
            return highlight;
        return Backdrop(x, y);
    };
}

// The canvases are declared before the CDCs that wrap their DCs. Members are built in this order,
// so swapping them would read a DC from a canvas not yet constructed.
struct MaskedScene {
    DibCanvas dst{W, H, 32};
    DibCanvas src;
    CDC dcDst{dst.Dc()};
    CDC dcSrc{src.Dc()};
    CNivImage image;

    MaskedScene(int bitsPerPixel, const ColourAt& picture, COLORREF transparent, UINT nDrawFlags)
        : src(W, H, bitsPerPixel, Palette().data(), static_cast<int>(Palette().size()))
    {
        image_tests::Paint(dst.Dc(), W, H, Backdrop);
        image_tests::Paint(src.Dc(), W, H, picture);
        // The fields are set directly and nothing is attached: DrawMasked is given its picture
        // through the source DC.
        image.m_nDrawFlags = nDrawFlags;
        image.m_clrTransparent = transparent;
    }
    void Draw(int cx = CX, int cy = CY) { image.DrawMasked(&dcDst, cx, cy, &dcSrc); }
};

struct CompositeCase {
    const char* name;
    ColourAt picture;
    COLORREF transparent;
    UINT nExtraFlags;         // besides DRAW_TRANSPARENT
    COLORREF highlight;       // CLR_INVALID: the system's own
    // A function and not a finished model, so that the system colours are read while the test
    // runs, after the highlight has been changed.
    ColourAt (*expected)(const CompositeCase&);
};

ColourAt ExpectOver(const CompositeCase& c)
{
    return Over(c.picture, c.transparent, (c.nExtraFlags & DRAW_GRAY) != 0);
}
// DRAW_GRAY plays no part here, since the disabled look depends only on which pixels belong to the
// figure.
ColourAt ExpectDisabled(const CompositeCase& c)
{
    return Disabled(c.picture, c.transparent);
}

// Must stay above kComposites, which copies it: objects in one source file are initialised in the
// order they are defined.
const ColourAt kOneBlack = WithPixel(Framed(RED, Plain(WHITE)), 5, 4, BLACK);
// Unlike white, this highlight is visible in the result, and neither the pictures nor the backdrop
// contain it.
constexpr COLORREF PALE_YELLOW = RGB(255, 255, 160);

// columns: name, picture, transparent colour, flags besides DRAW_TRANSPARENT,
// button-highlight colour, model of the result
const CompositeCase kComposites[] = {
    {"no_transparent_pixel", Figure, RED, 0, CLR_INVALID, ExpectOver},
    {"all_transparent", Plain(MAGENTA), MAGENTA, 0, CLR_INVALID, ExpectOver},
    {"framed", Framed(MAGENTA, Figure), MAGENTA, 0, CLR_INVALID, ExpectOver},
    // Colours of the transparent colour's gray value are still drawn, in gray.
    {"framed_gray", Framed(RED, Figure), RED, DRAW_GRAY, CLR_INVALID, ExpectOver},
    // A transparent colour that is itself a gray: green 129 turns into it
    // when grayed, and must still be drawn.
    {"framed_gray_of_a_gray", Framed(GRAY76, Figure), GRAY76, DRAW_GRAY, CLR_INVALID, ExpectOver},
    {"disabled_white", Plain(WHITE), RED, DRAW_DISABLED, CLR_INVALID, ExpectDisabled},
    {"disabled_white_black_transparent", Plain(WHITE), BLACK, DRAW_DISABLED, PALE_YELLOW, ExpectDisabled},
    {"disabled_white_white_transparent", Plain(WHITE), WHITE, DRAW_DISABLED, PALE_YELLOW, ExpectDisabled},
    {"disabled_all_transparent", Plain(BLUE), BLUE, DRAW_DISABLED, PALE_YELLOW, ExpectDisabled},
    {"disabled_one_black", kOneBlack, RED, DRAW_DISABLED, CLR_INVALID, ExpectDisabled},
    {"disabled_one_black_highlight", kOneBlack, RED, DRAW_DISABLED, PALE_YELLOW, ExpectDisabled},
    {"disabled_gray_one_black", kOneBlack, RED, DRAW_DISABLED | DRAW_GRAY, PALE_YELLOW, ExpectDisabled},
    {"disabled_figure", Framed(MAGENTA, Figure), MAGENTA, DRAW_DISABLED, PALE_YELLOW, ExpectDisabled},
    {"disabled_gray_figure", Framed(MAGENTA, Figure), MAGENTA, DRAW_DISABLED | DRAW_GRAY, PALE_YELLOW,
     ExpectDisabled},
};

struct CompositeParam {
    int bitsPerPixel;  // of the source picture
    // Points into kComposites, which lasts for the whole run, so the parameters can be copied
    // freely.
    const CompositeCase* pCase;
};

void PrintTo(const CompositeParam& p, std::ostream* os)
{
    *os << p.pCase->name << " at " << p.bitsPerPixel << " bpp";
}

class MaskedComposite : public ::testing::TestWithParam<CompositeParam> {};

TEST_P(MaskedComposite, MatchesTheModel)
{
    const CompositeCase& c = *GetParam().pCase;
    // Held by pointer because only some cases change the colour. It lives until the test ends, so
    // the drawing and the model both see the same highlight.
    std::unique_ptr<image_tests::ScopedHighlightColour> highlight;
    if (c.highlight != CLR_INVALID) {
        highlight = std::make_unique<image_tests::ScopedHighlightColour>(c.highlight);
        // Stops the case if the change did not take effect, as the model would then be built from
        // the wrong colour.
        ASSERT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), c.highlight);
    }
    MaskedScene scene(GetParam().bitsPerPixel, c.picture, c.transparent, DRAW_TRANSPARENT | c.nExtraFlags);
    scene.Draw();
    // Compares the whole canvas and not just the drawn area, so a stray pixel in the margin fails
    // as well.
    EXPECT_TRUE(PixelsMatch(scene.dst.Dc(), W, H, c.expected(c)));
}

std::vector<CompositeParam> CompositeParams()
{
    std::vector<CompositeParam> params;
    // Three depths with 14 cases each give 42 parameters. The loop takes c by reference so that &c
    // is the table entry and not a temporary copy.
    for (int depth : {8, 24, 32})
        for (const CompositeCase& c : kComposites)
            params.push_back({depth, &c});
    return params;
}

INSTANTIATE_TEST_SUITE_P(Cases, MaskedComposite, ::testing::ValuesIn(CompositeParams()),
                         [](const ::testing::TestParamInfo<CompositeParam>& info) {
                             // Gives names such as framed_gray_8bpp, which stay unique because the
                             // depth is part of them.
                             return std::string(info.param.pCase->name) + "_" +
                                    std::to_string(info.param.bitsPerPixel) + "bpp";
                         });

TEST(MaskedDraw, DisabledAndGrayGivesWhatDisabledGives)
{
    // The white pixel makes a hole in the figure, as white is background in the disabled look.
    // Graying leaves white as it is, so the hole must survive in both scenes.
    const ColourAt picture = WithPixel(Framed(MAGENTA, Figure), 3, 3, WHITE);
    MaskedScene disabled(32, picture, MAGENTA, DRAW_TRANSPARENT | DRAW_DISABLED);
    MaskedScene both(32, picture, MAGENTA, DRAW_TRANSPARENT | DRAW_DISABLED | DRAW_GRAY);
    disabled.Draw();
    both.Draw();
    // The two results are compared with each other, not with the model, so this holds whatever the
    // system colours are.
    EXPECT_EQ(test_support::ReadPixels(both.dst.Dc(), W, H), test_support::ReadPixels(disabled.dst.Dc(), W, H));
}

class MaskedDrawState : public ::testing::TestWithParam<UINT> {};

TEST_P(MaskedDrawState, BothDCsComeBackAsTheyWent)
{
    MaskedScene scene(8, Framed(RED, Figure), RED, GetParam());
    // The four colours all differ, so restoring the wrong one, or one from the other DC, is
    // noticed.
    scene.dcDst.SetBkColor(RGB(1, 2, 3));
    scene.dcDst.SetTextColor(RGB(4, 5, 6));
    scene.dcSrc.SetBkColor(RGB(7, 8, 9));
    scene.dcSrc.SetTextColor(RGB(10, 11, 12));
    // A bitmap left selected in place of the caller's would show as a changed handle after the
    // draw.
    const HGDIOBJ hSrcBitmap = GetCurrentObject(scene.src.Dc(), OBJ_BITMAP);
    const HGDIOBJ hDstBitmap = GetCurrentObject(scene.dst.Dc(), OBJ_BITMAP);
    // Read before the draw, because the source pixels themselves must come through unchanged, not
    // only the DC's settings.
    const std::vector<COLORREF> picture = test_support::ReadPixels(scene.src.Dc(), W, H);

    scene.Draw();

    EXPECT_EQ(scene.dcDst.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(scene.dcDst.GetTextColor(), RGB(4, 5, 6));
    EXPECT_EQ(scene.dcSrc.GetBkColor(), RGB(7, 8, 9));
    EXPECT_EQ(scene.dcSrc.GetTextColor(), RGB(10, 11, 12));
    EXPECT_EQ(GetCurrentObject(scene.src.Dc(), OBJ_BITMAP), hSrcBitmap);
    EXPECT_EQ(GetCurrentObject(scene.dst.Dc(), OBJ_BITMAP), hDstBitmap);
    EXPECT_EQ(test_support::ReadPixels(scene.src.Dc(), W, H), picture) << "the source picture changed";
    EXPECT_EQ(scene.image.m_clrTransparent, RED);
    // Drawn with the colours the call set, not the caller's.
    EXPECT_TRUE(PixelsMatch(scene.dst.Dc(), W, H,
                            (GetParam() & DRAW_DISABLED) != 0
                                ? Disabled(Framed(RED, Figure), RED)
                                : Over(Framed(RED, Figure), RED, (GetParam() & DRAW_GRAY) != 0)));
}

INSTANTIATE_TEST_SUITE_P(Flags, MaskedDrawState,
                         ::testing::Values(DRAW_TRANSPARENT, DRAW_TRANSPARENT | DRAW_GRAY,
                                           DRAW_TRANSPARENT | DRAW_DISABLED,
                                           DRAW_TRANSPARENT | DRAW_DISABLED | DRAW_GRAY));

TEST(MaskedDraw, BothDCsComeBackWhenTheGrayCopyRunsOutOfMemory)
{
    for (UINT nFlags : {DRAW_TRANSPARENT | DRAW_GRAY, DRAW_TRANSPARENT | DRAW_DISABLED | DRAW_GRAY}) {
        SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << nFlags);
        MaskedScene scene(32, Framed(RED, Figure), RED, nFlags);
        scene.dcDst.SetBkColor(RGB(1, 2, 3));
        scene.dcSrc.SetTextColor(RGB(10, 11, 12));
        const HGDIOBJ hSrcBitmap = GetCurrentObject(scene.src.Dc(), OBJ_BITMAP);
        // SaveDC returns the level it saved at, so saving and then restoring with -1 learns the
        // depth without changing it. If nothing was saved before, this is 1; a state left behind
        // by the draw would make the later call return 2.
        const int nDstLevel = SaveDC(scene.dst.Dc());
        const int nSrcLevel = SaveDC(scene.src.Dc());
        RestoreDC(scene.dst.Dc(), -1);
        RestoreDC(scene.src.Dc(), -1);

        bool bRaised = false;
        {
            // The gray copy's pixel buffer: W x H x 4 bytes.
            test_support::FailingAllocations failing(W * H * 4);
            // Caught here so that the checks on both DCs can run after the exception has passed
            // through the draw.
            try {
                scene.Draw();
            } catch (const std::bad_alloc&) {
                bRaised = true;
            }
            // Exactly one refusal, of the 12 x 10 x 4 = 480 byte buffer, shows that the failure
            // came at the intended place.
            EXPECT_EQ(test_support::FailingAllocations::Refused(), 1u);
        }
        EXPECT_TRUE(bRaised);
        EXPECT_EQ(scene.dcDst.GetBkColor(), RGB(1, 2, 3));
        EXPECT_EQ(scene.dcSrc.GetTextColor(), RGB(10, 11, 12));
        EXPECT_EQ(GetCurrentObject(scene.src.Dc(), OBJ_BITMAP), hSrcBitmap);
        // No state left saved on either DC.
        EXPECT_EQ(SaveDC(scene.dst.Dc()), nDstLevel);
        // These last calls do leave a saved state, which no longer matters as the scene ends here.
        EXPECT_EQ(SaveDC(scene.src.Dc()), nSrcLevel);
    }
}

TEST(MaskedDraw, AZeroSizeLeavesTheDestination)
{
    struct Row {
        int cx, cy;
        UINT nFlags;
    };
    // columns: cx, cy, draw flags
    const Row rows[] = {{0, CY, DRAW_TRANSPARENT},
                        {CX, 0, DRAW_TRANSPARENT},
                        {0, CY, DRAW_TRANSPARENT | DRAW_GRAY},
                        {CX, 0, DRAW_TRANSPARENT | DRAW_DISABLED},
                        {0, 0, DRAW_TRANSPARENT | DRAW_DISABLED | DRAW_GRAY}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.cx << " by " << row.cy << ", flags 0x" << std::hex << row.nFlags);
        // Figure contains neither RED nor white, so no pixel would be left out and anything drawn
        // by mistake would stand out from the backdrop.
        MaskedScene scene(32, Figure, RED, row.nFlags);
        scene.Draw(row.cx, row.cy);
        EXPECT_TRUE(PixelsMatch(scene.dst.Dc(), W, H, Backdrop));
    }
}

}  // namespace
