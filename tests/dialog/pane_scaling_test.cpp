// The pane at 96, 120, 144 and 192 DPI, painted into memory DCs: the picture
// scaled from 96 DPI and centred, pixel-repeated at whole factors, filtered
// otherwise, its transparent frame exact; and the stand-in glyph of a
// character without a picture, scaled the same way, over the hatch.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/dialog/pane_snapshot.h"
#include "tests/support/compose_probe.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/pixels.h"

namespace {

using pane_test::PaneImage;

static_assert(kStandInColour == RGB(160, 160, 160));
static_assert(kStandInHeight == 64);

constexpr SIZE kPane = {300, 120};
const pane_test::FramedPicture kFramed40x20 = {40, 20, 4, RGB(0, 0, 128)};
constexpr int kDpis[] = {96, 120, 144, 192};

struct Painted {
    int dpi;
    PaneImage seen;
};

// Paints the probe's current character into fresh memory DCs at each DPI.
std::vector<Painted> PaintAtEveryDpi(test_support::ComposeProbe& d)
{
    std::vector<Painted> painted;
    for (int dpi : kDpis) {
        test_support::DibCanvas target(kPane.cx, kPane.cy, 32);
        target.Fill(RGB(1, 2, 3));
        CDC dc(target.Dc());
        d.m_pane.PaintInto(dc, kPane, static_cast<UINT>(dpi));
        painted.push_back({dpi, pane_test::ReadDC(target.Dc(), kPane.cx, kPane.cy)});
    }
    return painted;
}

TEST(PaneScaling, PictureIsScaledFromNinetySixDpiCentredAndItsFrameStaysTransparent)
{
    test_support::BaseFolder base;
    ASSERT_TRUE(base.AddFolderPicture(L"S.gif", L"framed_40x20"));
    test_support::HostWindow host;
    test_support::ComposeProbe dialog;
    dialog.m_hHostWnd = host.Hwnd();
    dialog.m_strBasePath = base.Path().c_str();
    std::vector<Painted> painted;
    dialog.m_inspect = [&](test_support::ComposeProbe& d) {
        d.m_strChar = L"S";
        d.LoadCharPicture();
        painted = PaintAtEveryDpi(d);
    };
    dialog.Run();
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
    test_support::BaseFolder base;  // no pictures at all, no blank.gif
    test_support::HostWindow host;
    test_support::ComposeProbe dialog;
    dialog.m_hHostWnd = host.Hwnd();
    dialog.m_strBasePath = base.Path().c_str();
    std::vector<std::vector<Painted>> painted;
    dialog.m_inspect = [&](test_support::ComposeProbe& d) {
        for (const GlyphCase& c : cases) {
            d.m_strChar = c.pszChar;
            d.LoadCharPicture();
            painted.push_back(PaintAtEveryDpi(d));
        }
    };
    dialog.Run();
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
