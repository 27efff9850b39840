// Drawing a held picture into a rectangle of a target: clipping, placement,
// stretching, icons, the transparent colour and the gray and disabled looks.

#include "image/image_holder.h"
#include "tests/image/picture_builders.h"
#include "tests/image/system_colours.h"
#include "tests/support/gray_model.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using image_tests::Backdrop;
using image_tests::ColourAt;
using image_tests::TestDib;
using test_support::DibCanvas;
using test_support::PixelsMatch;

namespace {

// The target is a little larger than the rectangles drawn into. The widest, {1, 1, 26, 26}, covers
// 1 to 26 and leaves a one-pixel border of backdrop, so a draw that spills over shows up.
constexpr int TW = 28;
constexpr int TH = 28;

constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF MAGENTA = RGB(255, 0, 255);
// Colours that every depth from 8 bits on stores exactly (5-bit fields
// widen 0x10 to 0x84).
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF GREEN = RGB(0, 255, 0);
constexpr COLORREF GRAY84 = RGB(0x84, 0x84, 0x84);
constexpr COLORREF YELLOW = RGB(255, 255, 0);
// Serves as a highlight colour in the disabled tests, where a white highlight could not be told
// from a white picture or target.
constexpr COLORREF PALE_YELLOW = RGB(255, 255, 160);

// Every pixel distinct, and distinct from the backdrop.
COLORREF Shaded(int x, int y)
{
    // Red depends on x alone and green on y alone, so no two pixels share a colour and a shift by
    // one pixel shows. Keep x to 27 and y to 26 at most: beyond that a channel goes below 0 and
    // wraps. The largest picture here, 12 by 10, ends at red 151 and green 159.
    return RGB(250 - 9 * x, 240 - 9 * y, 200 + ((x * 3 + y) % 8) * 6);
}

// A magenta frame (the top-left colour) around a figure, with one more
// magenta pixel inside.
COLORREF Framed(int x, int y, int w, int h)
{
    static const COLORREF figure[] = {BLUE, GREEN, GRAY84, YELLOW};
    if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || (x == 2 && y == 2))
        return MAGENTA;
    // Neighbours in a row differ, and each row starts two colours further on: (1, 1) gives index
    // 3, yellow, and (2, 1) gives index 0, blue.
    return figure[(x + 2 * y) % 4];
}

// The order of the colours is the order of the palette entries, so MAGENTA listed first becomes
// entry 0, which the last test reads back. RGBQUAD holds blue first, the reverse of COLORREF,
// hence the swapped channels.
std::vector<RGBQUAD> PaletteOf(std::initializer_list<COLORREF> colours)
{
    std::vector<RGBQUAD> palette;
    for (COLORREF c : colours)
        palette.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
    return palette;
}

// A bitmap for the holder to own.
HBITMAP MakeBitmap(int w, int h, int bitsPerPixel, const ColourAt& colour,
                   const std::vector<RGBQUAD>& palette = PaletteOf({MAGENTA, BLUE, GREEN, GRAY84, YELLOW, WHITE,
                                                                    BLACK, RGB(0xC0, 0xC0, 0xC0)}))
{
    TestDib picture(w, h, bitsPerPixel, palette);
    picture.Paint(colour);
    // The handle must outlive the local picture, because the holder takes it over with IMG_OWNED.
    return picture.Detach();
}

struct Rect {
    int x, y, cx, cy;
    // Half-open on both axes: {3, 4, 10, 7} holds x 3 to 12 and y 4 to 10. A width or height of 0
    // holds no pixel.
    bool Contains(int px, int py) const { return px >= x && px < x + cx && py >= y && py < y + cy; }
};

// Where the picture lands and how large.
struct Placement {
    // Not clipped to the target rectangle: a picture larger than it may start left of or above it,
    // and the size is the full drawing size. Placed cuts it with the rectangle separately.
    int px, py, dw, dh;
};

// The target after a draw: inside both the rectangle and the placed
// picture, compose(what was there, the picture's pixel); the backdrop elsewhere.
using Compose = std::function<COLORREF(COLORREF under, COLORREF picture)>;
ColourAt Placed(Rect rect, Placement at, int w, int h, ColourAt picture, Compose compose)
{
    // Captures by value, since the returned function outlives this call's arguments.
    return [=](int x, int y) {
        const Rect placed{at.px, at.py, at.dw, at.dh};
        if (!rect.Contains(x, y) || !placed.Contains(x, y))
            return Backdrop(x, y);
        // Maps the target pixel back to the picture's own pixel, rounding down. In stretched_2x,
        // target x 5 is 3 from the left edge, and 3 * 10 / 20 gives picture column 1. The Contains
        // test above also rules out a division by zero, as an empty placement holds no pixel.
        return compose(Backdrop(x, y), picture((x - at.px) * w / at.dw, (y - at.py) * h / at.dh));
    };
}
COLORREF Opaque(COLORREF, COLORREF picture)
{
    return picture;
}

// A fresh target painted with the backdrop, and an empty holder to draw from. The member order
// matters: dc is built from target's DC, so target has to be declared first. Tests that draw
// repeatedly mostly make a new scene each time, because Draw leaves its clip region on the target.
struct DrawScene {
    DibCanvas target{TW, TH, 32};
    CDC dc{target.Dc()};
    CNivImage image;

    DrawScene() { image_tests::Paint(target.Dc(), TW, TH, Backdrop); }
    void Draw(Rect r, UINT nFlags) { image.Draw(&dc, r.x, r.y, r.cx, r.cy, nFlags); }
};

// ---------------------------------------------------------------------------
// Placement, centring, clipping, stretching

struct PlacementCase {
    const char* name;
    Rect rect;
    int w, h;  // the picture
    UINT nFlags;
    // Written out by hand rather than computed, so the table is independent of the code it tests.
    // The centred entries follow x + cx / 2 - w / 2 with each half rounded down by itself: 5 in 10
    // from x 1 gives 1 + 5 - 2 = 4, and 8 in 3 from x 5 gives 5 + 1 - 4 = 2. Rounding the
    // difference instead would give 3 in both.
    Placement expected;
};

// GoogleTest finds this by argument type when it prints a parameter; without it a failure would
// show the struct as raw bytes.
void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawPlacement : public ::testing::TestWithParam<PlacementCase> {};

// Compares the whole target, so it checks both where the picture lands and that the backdrop
// outside the rectangle is untouched.
TEST_P(DrawPlacement, PictureLandsWhereTheFlagsSayAndOnlyInsideTheRectangle)
{
    const PlacementCase& c = GetParam();
    DrawScene scene;
    ASSERT_TRUE(scene.image.Attach(MakeBitmap(c.w, c.h, 32, Shaded), IMG_BITMAP | IMG_OWNED));
    scene.Draw(c.rect, c.nFlags);
    EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, Placed(c.rect, c.expected, c.w, c.h, Shaded, Opaque)));
}

// columns: name, target rectangle, picture size, flags, landing place and drawing size
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawPlacement,
    ::testing::Values(
        PlacementCase{"centred_7_in_9", {1, 1, 9, 9}, 7, 7, DRAW_CENTER, {2, 2, 7, 7}},
        PlacementCase{"centred_5_in_10", {1, 2, 10, 6}, 5, 3, DRAW_CENTER, {4, 4, 5, 3}},
        PlacementCase{"top_left", {3, 4, 9, 9}, 7, 7, 0, {3, 4, 7, 7}},
        PlacementCase{"top_left_clipped", {2, 2, 5, 4}, 8, 8, 0, {2, 2, 8, 8}},
        // Larger than the rectangle: left of and above its corner, middle shown.
        PlacementCase{"larger_centred", {4, 4, 6, 6}, 12, 10, DRAW_CENTER, {1, 2, 12, 10}},
        PlacementCase{"larger_odd_centred", {5, 5, 3, 3}, 8, 8, DRAW_CENTER, {2, 2, 8, 8}},
        PlacementCase{"stretched_2x", {2, 3, 20, 10}, 10, 5, DRAW_STRETCH, {2, 3, 20, 10}},
        // Stretched to the rectangle but placed by the picture's own size:
        // the top-left 15 by 15 shows, the strips x 0-4 and y 0-4 keep theirs.
        PlacementCase{"stretched_and_centred", {0, 0, 20, 20}, 10, 10, DRAW_CENTER | DRAW_STRETCH, {5, 5, 20, 20}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

TEST(Draw, LeavesTheClipRegionAsTheRectangleAndNothingElseChanged)
{
    DrawScene scene;
    ASSERT_TRUE(scene.image.Attach(MakeBitmap(6, 6, 32, Shaded), IMG_BITMAP | IMG_OWNED));
    // The state set from here on differs from a new DC's defaults, so a Draw that reset a setting
    // instead of restoring it would be caught.
    HBRUSH hBrush = CreateSolidBrush(RGB(3, 2, 1));
    // The old brush is kept to be selected back at the end, since a brush must not be deleted
    // while a DC holds it.
    const HGDIOBJ hOldBrush = SelectObject(scene.target.Dc(), hBrush);
    scene.dc.SetBkColor(RGB(1, 2, 3));
    scene.dc.SetTextColor(RGB(4, 5, 6));
    SetStretchBltMode(scene.target.Dc(), HALFTONE);
    const HGDIOBJ hBitmap = GetCurrentObject(scene.target.Dc(), OBJ_BITMAP);

    // Centred, transparent and gray together, so that the checks below cover a draw with several
    // looks at once.
    scene.Draw({3, 4, 10, 7}, DRAW_CENTER | DRAW_TRANSPARENT | DRAW_GRAY);

    // GetClipRgn fills a region that already exists, so an empty one is made first. It returns 1
    // if the DC has a clip region, 0 if it has none and -1 on failure.
    HRGN hClip = CreateRectRgn(0, 0, 0, 0);
    ASSERT_EQ(GetClipRgn(scene.target.Dc(), hClip), 1) << "no clip region";
    // Takes right and bottom edges, not a size, and excludes both: 3 + 10 = 13 and 4 + 7 = 11.
    HRGN hExpected = CreateRectRgn(3, 4, 13, 11);
    EXPECT_TRUE(EqualRgn(hClip, hExpected));
    DeleteObject(hExpected);
    DeleteObject(hClip);
    EXPECT_EQ(scene.dc.GetBkColor(), RGB(1, 2, 3));
    EXPECT_EQ(scene.dc.GetTextColor(), RGB(4, 5, 6));
    EXPECT_EQ(GetStretchBltMode(scene.target.Dc()), HALFTONE);
    EXPECT_EQ(GetCurrentObject(scene.target.Dc(), OBJ_BITMAP), hBitmap);
    EXPECT_EQ(GetCurrentObject(scene.target.Dc(), OBJ_BRUSH), hBrush);
    SelectObject(scene.target.Dc(), hOldBrush);
    DeleteObject(hBrush);

    // The clip holds for whatever is drawn next.
    scene.target.Fill(BLACK);
    // The fill covers the whole target but is cut by the clip that Draw left, so black appears
    // inside the rectangle and the backdrop survives around it.
    EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, [](int x, int y) {
        return Rect{3, 4, 10, 7}.Contains(x, y) ? BLACK : Backdrop(x, y);
    }));
}

// ---------------------------------------------------------------------------
// The transparent colour

TEST(Draw, FirstDrawOfABitmapResolvesTheTransparentColourForGood)
{
    TestDib picture(6, 5, 32);
    picture.Paint([](int x, int y) { return Framed(x, y, 6, 5); });
    CNivImage image;
    // Attached without IMG_OWNED: the test keeps the bitmap and repaints it between the two draws
    // while the holder still refers to it.
    ASSERT_TRUE(image.Attach(picture.Handle(), IMG_BITMAP));
    ASSERT_EQ(image.m_clrTransparent, CLR_AUTO);

    DrawScene first;
    image.Draw(&first.dc, 1, 1, 6, 5, 0);  // no DRAW_TRANSPARENT
    // Resolved from the top-left pixel even though this draw asked for no transparency. The pixels
    // are still drawn opaque, magenta frame included.
    EXPECT_EQ(image.m_clrTransparent, MAGENTA);
    EXPECT_TRUE(PixelsMatch(first.target.Dc(), TW, TH,
                            Placed({1, 1, 6, 5}, {1, 1, 6, 5}, 6, 5,
                                   [](int x, int y) { return Framed(x, y, 6, 5); }, Opaque)));

    // A new top-left colour does not count: the resolved one is kept.
    picture.Paint([](int x, int y) { return x == 0 && y == 0 ? BLUE : Framed(x, y, 6, 5); });
    DrawScene second;
    image.Draw(&second.dc, 1, 1, 6, 5, DRAW_TRANSPARENT);
    EXPECT_EQ(image.m_clrTransparent, MAGENTA);
    auto changed = [](int x, int y) { return x == 0 && y == 0 ? BLUE : Framed(x, y, 6, 5); };
    // The blue corner is now painted like any other pixel, while the rest of the magenta frame and
    // the inner magenta pixel let the backdrop through. Had the colour been resolved again, blue
    // would have become the transparent one.
    EXPECT_TRUE(PixelsMatch(second.target.Dc(), TW, TH,
                            Placed({1, 1, 6, 5}, {1, 1, 6, 5}, 6, 5, changed,
                                   [](COLORREF under, COLORREF pic) { return pic == MAGENTA ? under : pic; })));
}

TEST(Draw, LaterDrawsKeepTheResolvedColour)
{
    DrawScene scene;
    TestDib picture(4, 4, 32);
    picture.Paint([](int x, int y) { return x == 0 && y == 0 ? MAGENTA : BLUE; });
    ASSERT_TRUE(scene.image.Attach(picture.Handle(), IMG_BITMAP));
    // A gray draw without transparency resolves the colour too, so the first draw need not be a
    // plain one.
    scene.Draw({0, 0, 4, 4}, DRAW_GRAY);
    ASSERT_EQ(scene.image.m_clrTransparent, MAGENTA);
    // The new top-left pixel is green. If the colour were looked up anew, the whole picture would
    // turn transparent and the target would keep its backdrop.
    picture.Paint([](int, int) { return GREEN; });
    scene.Draw({0, 0, 4, 4}, DRAW_TRANSPARENT);
    EXPECT_EQ(scene.image.m_clrTransparent, MAGENTA);
    // Nothing is magenta now, so the whole picture covers the target.
    EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH,
                            Placed({0, 0, 4, 4}, {0, 0, 4, 4}, 4, 4, [](int, int) { return GREEN; }, Opaque)));
}

struct TransparentCase {
    const char* name;
    int bitsPerPixel;
    Rect rect;
    int w, h;
    UINT nFlags;
    Placement expected;
};

void PrintTo(const TransparentCase& c, std::ostream* os)
{
    *os << c.name << " at " << c.bitsPerPixel << " bpp";
}

class DrawTransparent : public ::testing::TestWithParam<TransparentCase> {};

TEST_P(DrawTransparent, TransparentPixelsShowExactlyWhatWasThere)
{
    const TransparentCase& c = GetParam();
    DrawScene scene;
    const int w = c.w;
    const int h = c.h;
    // Width and height go in by value because the function is stored and called later. Framed
    // needs both to find the right and bottom edges of the frame.
    const ColourAt picture = [w, h](int x, int y) { return Framed(x, y, w, h); };
    ASSERT_TRUE(scene.image.Attach(MakeBitmap(w, h, c.bitsPerPixel, picture), IMG_BITMAP | IMG_OWNED));
    scene.Draw(c.rect, c.nFlags);
    const bool bGray = (c.nFlags & DRAW_GRAY) != 0;
    const int depth = c.bitsPerPixel;
    EXPECT_EQ(scene.image.m_clrTransparent, MAGENTA);
    EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH,
                            Placed(c.rect, c.expected, w, h, picture, [bGray, depth](COLORREF under, COLORREF pic) {
                                // The transparent colour is matched on the picture's original
                                // pixel, before graying, so a magenta pixel shows the backdrop in
                                // the gray cases too. The gray expected for the others depends on
                                // the bitmap's depth.
                                return pic == MAGENTA ? under : (bGray ? test_support::ExpectedGrayAtDepth(depth, pic) : pic);
                            })));
}

std::vector<TransparentCase> TransparentCases()
{
    std::vector<TransparentCase> cases;
    // At 8 bits the pixels come from MakeBitmap's default palette, which holds all the colours
    // Framed uses. A colour added to Framed has to be added there as well.
    for (int depth : {8, 16, 24, 32}) {
        // columns: name, depth, target rectangle, picture size, flags, landing place and drawing size
        cases.push_back({"as_the_dialog_draws", depth, {1, 1, 26, 26}, 12, 9, DRAW_CENTER | DRAW_TRANSPARENT,
                         {8, 10, 12, 9}});
        cases.push_back({"at_the_corner", depth, {3, 2, 20, 20}, 7, 6, DRAW_TRANSPARENT, {3, 2, 7, 6}});
        // Exactly twice the picture's size, 7 by 6 into 14 by 12, so each picture pixel becomes a
        // 2 by 2 block and the mapping needs no uneven rounding.
        cases.push_back({"stretched", depth, {2, 2, 14, 12}, 7, 6, DRAW_TRANSPARENT | DRAW_STRETCH, {2, 2, 14, 12}});
        // The picture starts at (0, 2), outside the rectangle, so the first target pixel shown,
        // (4, 4), holds picture pixel (4, 2). Mask and colours must be shifted alike for this to
        // match.
        cases.push_back({"clipped", depth, {4, 4, 5, 5}, 12, 9, DRAW_CENTER | DRAW_TRANSPARENT, {0, 2, 12, 9}});
        cases.push_back({"gray", depth, {1, 1, 26, 26}, 12, 9, DRAW_CENTER | DRAW_TRANSPARENT | DRAW_GRAY,
                         {8, 10, 12, 9}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Depths, DrawTransparent, ::testing::ValuesIn(TransparentCases()),
                         [](const ::testing::TestParamInfo<TransparentCase>& info) {
                             // The five case names repeat at each depth, and GoogleTest requires
                             // unique names within a suite, so the depth is appended.
                             return std::string(info.param.name) + "_" + std::to_string(info.param.bitsPerPixel) +
                                    "bpp";
                         });

// ---------------------------------------------------------------------------
// Gray without transparency

TEST(Draw, GrayBitmapWithoutTransparencyGraysEveryPixel)
{
    struct Row {
        const char* name;
        int bitsPerPixel;
        UINT nFlags;
        Rect rect;
        Placement expected;
    };
    // columns: name, depth, flags, target rectangle, landing place and drawing size
    const Row rows[] = {
        {"8bpp", 8, DRAW_GRAY, {2, 2, 10, 8}, {2, 2, 6, 5}},
        {"16bpp", 16, DRAW_GRAY, {2, 2, 10, 8}, {2, 2, 6, 5}},
        {"24bpp_centred", 24, DRAW_GRAY | DRAW_CENTER, {2, 2, 10, 8}, {4, 4, 6, 5}},
        {"32bpp_stretched", 32, DRAW_GRAY | DRAW_STRETCH, {2, 2, 12, 10}, {2, 2, 12, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DrawScene scene;
        const ColourAt picture = [](int x, int y) { return Framed(x, y, 6, 5); };
        ASSERT_TRUE(scene.image.Attach(MakeBitmap(6, 5, row.bitsPerPixel, picture), IMG_BITMAP | IMG_OWNED));
        scene.Draw(row.rect, row.nFlags);
        EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH,
                                Placed(row.rect, row.expected, 6, 5, picture, [&row](COLORREF, COLORREF pic) {
                                    // The backdrop argument is ignored: without DRAW_TRANSPARENT
                                    // the magenta frame is grayed and drawn like the rest.
                                    return test_support::ExpectedGrayAtDepth(row.bitsPerPixel, pic);
                                })));
    }
}

// ---------------------------------------------------------------------------
// Icons

enum class IconKind { Colour, Monochrome };

constexpr int IW = 8;
constexpr int IH = 8;

bool ColourMasked(int x, int y)
{
    // Diagonal stripes, so the mask varies along both axes and a swapped or shifted mask would
    // show.
    return (x + y) % 3 == 0;
}
COLORREF IconColour(int x, int y)
{
    // Masked pixels are black because an icon's colours are combined by XOR with what the mask
    // leaves of the target, and only zero leaves that unchanged.
    return ColourMasked(x, y) ? BLACK : Shaded(x, y);
}
bool AndBit(int x, int)
{
    // The AND mask alternates by column and the XOR mask by row, so each 2 by 2 block holds all
    // four combinations: from (0, 0), black, unchanged target at (1, 0), white at (0, 1) and
    // inverted target at (1, 1).
    return x % 2 == 1;
}
bool XorBit(int, int y)
{
    return y % 2 == 1;
}

HICON MakeIcon(IconKind kind)
{
    return kind == IconKind::Colour ? image_tests::MakeColourIcon(IW, IH, IconColour, ColourMasked)
                                    : image_tests::MakeMonochromeIcon(IW, IH, AndBit, XorBit);
}

// The icon's pixel (x, y) over what was there.
COLORREF IconOver(IconKind kind, bool bGray, COLORREF under, int x, int y)
{
    if (kind == IconKind::Colour) {
        if (ColourMasked(x, y))
            return under;
        return bGray ? test_support::ExpectedGray(IconColour(x, y)) : IconColour(x, y);
    }
    const bool a = AndBit(x, y);
    const bool b = XorBit(x, y);
    // The AND mask keeps the target and the XOR mask then inverts it: RGB(1, 2, 3) becomes
    // RGB(254, 253, 252). The masking with 0xFFFFFF clears the top byte, which ~ would set and
    // which no plain RGB colour has.
    if (a)
        return b ? (~under & 0xFFFFFF) : under;
    return b ? WHITE : BLACK;
}

struct IconCase {
    const char* name;
    IconKind kind;
    UINT nFlags;
    Rect rect;
    Placement expected;
};

void PrintTo(const IconCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(DrawIcon, ThroughItsOwnMask)
{
    const IconCase& c = GetParam();
    DrawScene scene;
    ASSERT_TRUE(scene.image.Attach(MakeIcon(c.kind), IMG_ICON | IMG_OWNED));
    // The expected placements are written for this size, so a holder that read another size from
    // the icon stops the test here rather than in a confusing pixel mismatch.
    ASSERT_EQ(scene.image.m_size.cx, IW);
    ASSERT_EQ(scene.image.m_size.cy, IH);
    scene.Draw(c.rect, c.nFlags);
    const bool bGray = (c.nFlags & DRAW_GRAY) != 0;
    const IconKind kind = c.kind;
    const Placement at = c.expected;
    const Rect rect = c.rect;
    EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, [=](int x, int y) {
        if (!rect.Contains(x, y) || !Rect{at.px, at.py, at.dw, at.dh}.Contains(x, y))
            return Backdrop(x, y);
        // Goes back to the icon's own pixel as Placed does: stretched to 16 from x 2, target x 9
        // gives 7 * 8 / 16 = 3. It cannot use Placed itself, because an icon pixel depends on the
        // mask at its position and not just on a colour.
        return IconOver(kind, bGray, Backdrop(x, y), (x - at.px) * IW / at.dw, (y - at.py) * IH / at.dh);
    }));
    EXPECT_EQ(scene.image.m_clrTransparent, CLR_AUTO) << "icons have no transparent colour to resolve";
}

std::vector<IconCase> IconCases()
{
    std::vector<IconCase> cases;
    for (IconKind kind : {IconKind::Colour, IconKind::Monochrome}) {
        // Picks the name prefix, which keeps the names unique across the two kinds.
        const bool bColour = kind == IconKind::Colour;
        // columns: name, kind, flags, target rectangle, landing place and drawing size
        cases.push_back({bColour ? "colour" : "mono", kind, 0, {2, 3, 12, 10}, {2, 3, IW, IH}});
        cases.push_back({bColour ? "colour_centred" : "mono_centred", kind, DRAW_CENTER, {2, 3, 12, 10},
                         {4, 4, IW, IH}});
        cases.push_back({bColour ? "colour_stretched" : "mono_stretched", kind, DRAW_STRETCH, {2, 3, 16, 16},
                         {2, 3, 16, 16}});
        cases.push_back({bColour ? "colour_clipped" : "mono_clipped", kind, 0, {2, 3, 5, 4}, {2, 3, IW, IH}});
        // A monochrome icon has no colours to gray.
        cases.push_back({bColour ? "colour_gray" : "mono_gray", kind, DRAW_GRAY, {2, 3, 12, 10}, {2, 3, IW, IH}});
        cases.push_back({bColour ? "colour_gray_stretched" : "mono_gray_stretched", kind, DRAW_GRAY | DRAW_STRETCH,
                         {2, 3, 16, 16}, {2, 3, 16, 16}});
        // For an icon, DRAW_TRANSPARENT only keeps DRAW_DISABLED from embossing.
        cases.push_back({bColour ? "colour_transparent_disabled" : "mono_transparent_disabled", kind,
                         DRAW_TRANSPARENT | DRAW_DISABLED, {2, 3, 12, 10}, {2, 3, IW, IH}});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawIcon, ::testing::ValuesIn(IconCases()),
                         [](const ::testing::TestParamInfo<IconCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The disabled look

using Points = std::set<std::pair<int, int>>;

// Shadow on the figure, highlight on the figure shifted by one where no
// shadow is, both inside the rectangle only; the backdrop elsewhere.
ColourAt Embossed(Rect rect, const Points& figure, COLORREF background = CLR_INVALID)
{
    // Both system colours are read when the model is built, not per pixel, so a test that changes
    // the highlight has to do so before calling this.
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
    return [=](int x, int y) {
        // CLR_INVALID is no real colour and stands for the usual backdrop; any other value is a
        // target filled with that one colour.
        const COLORREF under = background == CLR_INVALID ? Backdrop(x, y) : background;
        if (!rect.Contains(x, y))
            return under;
        // Tested before the highlight, so shadow wins where the two overlap. For the block at (7,
        // 5), 2 by 2, the pixel (8, 6) is both figure and shifted figure and stays shadow, while
        // (9, 7) becomes highlight.
        if (figure.count({x, y}) != 0)
            return shadow;
        if (figure.count({x - 1, y - 1}) != 0)
            return highlight;
        return under;
    };
}

struct DisabledCase {
    const char* name;
    UINT nFlags;
    Rect rect;
    Points figure;  // in target coordinates, as placed (and stretched)
};

void PrintTo(const DisabledCase& c, std::ostream* os)
{
    *os << c.name;
}

// A white picture 8 by 6 with black at (2, 1), a light gray at (5, 4) and a
// green at (7, 5), the bottom-right corner.
COLORREF DisabledPicture(int x, int y)
{
    // These three pixels are the figure in the DrawDisabled table: placed from (3, 3) they land at
    // (5, 4), (8, 7) and (10, 8). The light gray and the green count as figure just as black does;
    // white does not.
    if (x == 2 && y == 1)
        return BLACK;
    if (x == 5 && y == 4)
        return RGB(0xC0, 0xC0, 0xC0);
    if (x == 7 && y == 5)
        return GREEN;
    return WHITE;
}

class DrawDisabled : public ::testing::TestWithParam<DisabledCase> {};

TEST_P(DrawDisabled, EmbossesTheFigureStraightOntoTheTarget)
{
    const DisabledCase& c = GetParam();
    DrawScene scene;
    ASSERT_TRUE(scene.image.Attach(MakeBitmap(8, 6, 32, DisabledPicture), IMG_BITMAP | IMG_OWNED));
    scene.Draw(c.rect, c.nFlags);
    EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, Embossed(c.rect, c.figure)));
}

// One picture pixel after stretching. At twice the size from (3, 3), the pixel (2, 1) becomes the
// 2 by 2 block at 3 + 4 = 7 and 3 + 2 = 5.
Points Block(int x, int y, int w, int h)
{
    Points points;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            points.insert({x + i, y + j});
    return points;
}

Points Union(std::initializer_list<Points> parts)
{
    Points all;
    for (const Points& p : parts)
        all.insert(p.begin(), p.end());
    return all;
}

// columns: name, flags, target rectangle, figure as placed
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawDisabled,
    ::testing::Values(
        DisabledCase{"at_the_corner", DRAW_DISABLED, {3, 3, 12, 10}, {{5, 4}, {8, 7}, {10, 8}}},
        // The highlight of the corner pixel falls outside the rectangle.
        DisabledCase{"rectangle_of_the_picture_size", DRAW_DISABLED, {3, 3, 8, 6}, {{5, 4}, {8, 7}, {10, 8}}},
        DisabledCase{"centred", DRAW_DISABLED | DRAW_CENTER, {3, 3, 12, 10}, {{7, 6}, {10, 9}, {12, 10}}},
        DisabledCase{"gray", DRAW_DISABLED | DRAW_GRAY, {3, 3, 12, 10}, {{5, 4}, {8, 7}, {10, 8}}},
        DisabledCase{"stretched", DRAW_DISABLED | DRAW_STRETCH, {3, 3, 16, 12},
                     Union({Block(7, 5, 2, 2), Block(13, 11, 2, 2), Block(17, 13, 2, 2)})}),
    [](const ::testing::TestParamInfo<DisabledCase>& info) { return std::string(info.param.name); });

// With DRAW_TRANSPARENT the disabled look comes from the mask drawing, and
// the final step copies it without embossing it a second time.
TEST(Draw, DisabledTransparentBitmapIsEmbossedOnce)
{
    // Runs once with the system's own highlight, whatever it is, and once with one that is surely
    // not white, so the highlight branch below is exercised on any colour scheme.
    for (COLORREF highlight : {GetSysColor(COLOR_BTNHIGHLIGHT), PALE_YELLOW}) {
        image_tests::ScopedHighlightColour scoped(highlight);
        SCOPED_TRACE(::testing::Message() << "highlight 0x" << std::hex << highlight);
        DrawScene scene;
        // Magenta frame, white inside, black at (3, 2) and (6, 4).
        const ColourAt picture = [](int x, int y) {
            if (x == 0 || y == 0 || x == 7 || y == 5)
                return MAGENTA;
            return (x == 3 && y == 2) || (x == 6 && y == 4) ? BLACK : WHITE;
        };
        ASSERT_TRUE(scene.image.Attach(MakeBitmap(8, 6, 24, picture), IMG_BITMAP | IMG_OWNED));
        scene.Draw({2, 2, 20, 20}, DRAW_TRANSPARENT | DRAW_DISABLED);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, [=](int x, int y) {
            // The black pixels (3, 2) and (6, 4), moved by the rectangle's corner (2, 2). An
            // embossing done twice would shift and repeat these marks.
            if ((x == 5 && y == 4) || (x == 8 && y == 6))
                return shadow;
            // No highlight pixels are expected when the highlight is white; the backdrop stays
            // there. The second one, (9, 7), falls on the picture's magenta frame and is still
            // drawn.
            if (((x == 6 && y == 5) || (x == 9 && y == 7)) && highlight != WHITE)
                return highlight;
            return Backdrop(x, y);
        }));
    }
}

TEST(Draw, DisabledIconIsEmbossedUnlessTransparent)
{
    // Set before the rows run, so that the highlight stands out from the white target and the
    // icon's white pixels.
    image_tests::ScopedHighlightColour scoped(PALE_YELLOW);
    struct Row {
        UINT nFlags;
        bool bEmbossed;
    };
    // columns: flags, embossed
    const Row rows[] = {{DRAW_DISABLED, true}, {DRAW_DISABLED | DRAW_GRAY, true}, {DRAW_DISABLED | DRAW_TRANSPARENT, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << row.nFlags);
        DrawScene scene;
        scene.target.Fill(WHITE);
        // White where the mask is 0, black at (2, 1), the rest masked out.
        auto masked = [](int x, int) { return x >= 5; };
        // The masked-out columns from x 5 on are black in the colour bitmap, as is the one figure
        // pixel, so an embossing that ignored the mask would take them for figure.
        auto colour = [](int x, int y) { return x >= 5 ? BLACK : (x == 2 && y == 1 ? BLACK : WHITE); };
        ASSERT_TRUE(scene.image.Attach(image_tests::MakeColourIcon(IW, IH, colour, masked), IMG_ICON | IMG_OWNED));
        scene.Draw({4, 4, 12, 12}, row.nFlags);
        if (row.bEmbossed) {
            // The figure is the single pixel (2, 1) placed from (4, 4). Its shadow is at (6, 5)
            // and its highlight at (7, 6), and the masked columns add nothing.
            EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, Embossed({4, 4, 12, 12}, {{6, 5}}, WHITE)));
        } else {
            // Drawn plainly: white on white leaves no trace and the masked columns keep the
            // target, so one black pixel remains.
            EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH,
                                    [](int x, int y) { return x == 6 && y == 5 ? BLACK : WHITE; }));
        }
    }
}

// ---------------------------------------------------------------------------
// Nothing to draw

TEST(Draw, AZeroWidthOrHeightDrawsNothingWhateverTheFlags)
{
    const HANDLE pictures[] = {MakeBitmap(6, 5, 32, Shaded), MakeIcon(IconKind::Colour),
                               MakeIcon(IconKind::Monochrome)};
    // Matched by index with the pictures above; the two arrays must keep the same order.
    const UINT kinds[] = {IMG_BITMAP, IMG_ICON, IMG_ICON};
    for (int k = 0; k < 3; ++k) {
        CNivImage image;
        ASSERT_TRUE(image.Attach(pictures[k], kinds[k] | IMG_OWNED));
        // Steps through the 32 combinations of the five flag bits from 0x10 to 0x100. The same
        // holder is used for all of them, so what one draw resolves carries over to the next.
        for (UINT nFlags = 0; nFlags < 0x200; nFlags += 0x10) {
            for (const Rect rect : {Rect{2, 2, 0, 9}, Rect{2, 2, 9, 0}}) {
                SCOPED_TRACE(::testing::Message() << "picture " << k << ", flags 0x" << std::hex << nFlags << ", "
                                                  << std::dec << rect.cx << " by " << rect.cy);
                DrawScene scene;
                image.Draw(&scene.dc, rect.x, rect.y, rect.cx, rect.cy, nFlags);
                EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, Backdrop));
            }
        }
    }
}

TEST(Draw, AnEmptyHolderDrawsNothing)
{
    DrawScene scene;
    // Nothing was attached to the scene's holder, so Draw has to cope without a picture or a size.
    scene.Draw({2, 2, 10, 10}, DRAW_CENTER);
    EXPECT_TRUE(PixelsMatch(scene.target.Dc(), TW, TH, Backdrop));
}

// The holder's picture is only deselected, never deleted, on every path.
TEST(Draw, LeavesTheHeldPictureAliveAndSelectedNowhere)
{
    TestDib picture(6, 5, 8, PaletteOf({MAGENTA, BLUE, GREEN, GRAY84, YELLOW}));
    picture.Paint([](int x, int y) { return Framed(x, y, 6, 5); });
    CNivImage image;
    // Not owned by the holder, so the handle has to stay valid through all the draws and the test
    // can inspect it afterwards.
    ASSERT_TRUE(image.Attach(picture.Handle(), IMG_BITMAP));
    for (UINT nFlags = 0; nFlags < 0x200; nFlags += 0x10) {
        SCOPED_TRACE(::testing::Message() << "flags 0x" << std::hex << nFlags);
        DrawScene scene;
        image.Draw(&scene.dc, 1, 1, 12, 10, nFlags);
        // GetObjectType returns 0 for a handle that has been deleted.
        ASSERT_EQ(GetObjectType(picture.Handle()), static_cast<DWORD>(OBJ_BITMAP));
        HDC hDC = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hDC, picture.Handle());
        // A bitmap can be selected into one DC at a time, so SelectObject fails with null if a
        // draw left it in a memory DC.
        EXPECT_NE(hOld, nullptr) << "the picture is still selected into a DC";
        // Takes the picture out again before the DC goes, or the next round would find it in use
        // through the test's own doing.
        SelectObject(hDC, hOld);
        DeleteDC(hDC);
    }
    // Entry 0 is magenta, with red at 255. A gray draw that rewrote the held bitmap's own colour
    // table, rather than a copy, would change it.
    EXPECT_EQ(image_tests::ColourTable(picture.Handle()).at(0).rgbRed, 255) << "the picture's colours changed";
}

}  // namespace
