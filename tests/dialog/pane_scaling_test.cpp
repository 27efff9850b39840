// The pane at 96, 120, 144 and 192 DPI, told what to show through its own
// interface and painted into memory DCs: the picture scaled from 96 DPI and
// centred, pixel-repeated at whole factors, filtered otherwise, its
// transparent frame exact; and the stand-in glyph of a character without a
// picture, scaled the same way, over the hatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialog/picture_pane.h"
#include "framework/movable_block.h"
#include "image/picture_decoding.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/pixels.h"

namespace {

using pane_test::PaneImage;

static_assert(kStandInColour == RGB(118, 118, 118));
static_assert(kStandInHeight == 64);

constexpr SIZE kPane = {300, 120};
const pane_test::FramedPicture kFramed40x20 = {40, 20, 4, RGB(0, 0, 128)};
constexpr int kDpis[] = {96, 120, 144, 192};

struct Painted {
    int dpi;
    PaneImage seen;
};

// A fixture as a lookup hands it to the pane: decoded by the platform, with
// its own bytes beside it.
PanePicture FixturePicture(const wchar_t* pszFixture)
{
    const std::string gif = test_support::FixtureGif(pszFixture);
    PanePicture picture;
    picture.bitmap.Attach(
        DecodePictureBlock(CopyToMovableBlock(gif.data(), gif.size()), static_cast<DWORD>(gif.size())));
    picture.data = CopyToMovableBlock(gif.data(), gif.size());
    picture.nBytes = static_cast<DWORD>(gif.size());
    picture.bOwn = true;
    return picture;
}

// Paints what the pane shows into fresh memory DCs at each DPI.
std::vector<Painted> PaintAtEveryDpi(CPicturePane& pane)
{
    std::vector<Painted> painted;
    for (int dpi : kDpis) {
        test_support::DibCanvas target(kPane.cx, kPane.cy, 32);
        target.Fill(RGB(1, 2, 3));
        CDC dc(target.Dc());
        pane.PaintInto(dc, kPane, static_cast<UINT>(dpi));
        painted.push_back({dpi, pane_test::ReadDC(target.Dc(), kPane.cx, kPane.cy)});
    }
    return painted;
}

TEST(PaneScaling, PictureIsScaledFromNinetySixDpiCentredAndItsFrameStaysTransparent)
{
    CPicturePane pane;
    PanePicture picture = FixturePicture(L"framed_40x20");
    ASSERT_NE(picture.bitmap.GetSafeHandle(), nullptr) << "the fixture does not decode";
    pane.Show(L"S", std::move(picture));
    const std::vector<Painted> painted = PaintAtEveryDpi(pane);
    ASSERT_EQ(painted.size(), std::size(kDpis));
    for (const Painted& p : painted)
        EXPECT_EQ(pane_test::ScaledPictureDifferences(p.seen, kFramed40x20, p.dpi), L"") << p.dpi << " DPI";
}

struct GlyphCase {
    const char* name;
    const wchar_t* pszChar;
    bool bGlyph;  // the character drawn; else the hatch alone
};

TEST(PaneScaling, CharacterWithoutPictureIsDrawnMutedCentredAndScaled)
{
    // columns: name, character, stand-in glyph drawn
    const GlyphCase cases[] = {
        {"ideograph", L"\u4E2D", true},   {"latin", L"Z", true},           {"space", L" ", false},
        {"ideographic_space", L"\u3000", false}, {"empty", L"", false},  {"lone_high_surrogate", L"\xD840", false},
        {"lone_low_surrogate", L"\xDC00", false},
        // White space that a font draws visibly: a space's glyph would hide
        // the fault of drawing one.
        {"ogham_space_mark", L"\u1680", false},
    };
    CPicturePane pane;
    std::vector<std::vector<Painted>> painted;
    for (const GlyphCase& c : cases) {
        pane.ShowNothing(c.pszChar);
        painted.push_back(PaintAtEveryDpi(pane));
    }
    ASSERT_EQ(painted.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const GlyphCase& c = cases[i];
        SCOPED_TRACE(c.name);
        int nHeightAt96 = 0;
        for (const Painted& p : painted[i]) {
            SCOPED_TRACE(p.dpi);
            if (!c.bGlyph) {
                EXPECT_EQ(pane_test::Differences(p.seen, pane_test::ExpectedPane(p.seen, nullptr)), L"");
                continue;
            }
            EXPECT_EQ(pane_test::StandInDifferences(p.seen), L"");
            const RECT rc = pane_test::StandInBounds(p.seen);
            // Centred: the glyph's ink within a few pixels of the middle.
            const int nSlack = MulDiv(4, p.dpi, 96);
            EXPECT_LE(std::abs(static_cast<int>(rc.left + rc.right) - kPane.cx), 2 * nSlack);
            EXPECT_LE(std::abs(static_cast<int>(rc.top + rc.bottom) - kPane.cy), 2 * nSlack);
            const int nHeight = rc.bottom - rc.top;
            if (p.dpi == 96)
                nHeightAt96 = nHeight;
            // Scaled with the DPI, to the pixel or two that hinting moves.
            EXPECT_NEAR(nHeight, MulDiv(nHeightAt96, p.dpi, 96), 2 * p.dpi / 96);
        }
    }
}

}  // namespace
