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
constexpr COLORREF kNavy = RGB(0, 0, 128);  // framed_40x20's inside; its 4-pixel frame is transparent
constexpr int kDpis[] = {96, 120, 144, 192};

// Which pixels of a stretch the platform takes from where: a 1-bit strip
// marking the source pixels [first, last) stretched from n to m pixels, as
// the mask is, without filtering. True for each target pixel taken from
// inside the strip.
std::vector<bool> StretchedStrip(int n, int m, int first, int last)
{
    std::vector<bool> marked(static_cast<size_t>(m), false);
    test_support::DibCanvas source(n, 1, 32);
    test_support::DibCanvas target(m, 1, 32);
    source.Fill(RGB(0, 0, 0));
    for (int x = first; x < last; ++x)
        SetPixel(source.Dc(), x, 0, RGB(255, 255, 255));
    SetStretchBltMode(target.Dc(), COLORONCOLOR);
    StretchBlt(target.Dc(), 0, 0, m, 1, source.Dc(), 0, 0, n, 1, SRCCOPY);
    for (int x = 0; x < m; ++x)
        marked[static_cast<size_t>(x)] = GetPixel(target.Dc(), x, 0) == RGB(255, 255, 255);
    return marked;
}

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
        d.PaintPane(dc, kPane, static_cast<UINT>(dpi));
        painted.push_back({dpi, pane_test::ReadDC(target.Dc(), kPane.cx, kPane.cy)});
    }
    return painted;
}

// What a pane at dpi must show of framed_40x20: outside the picture's
// transparent pixels the hatch; the opaque ones navy at whole factors, at
// others navy blended with the white that the transparent frame became.
std::wstring ScaledPictureDifferences(const PaneImage& seen, int dpi)
{
    const int dw = MulDiv(40, dpi, 96);
    const int dh = MulDiv(20, dpi, 96);
    const int px = 1 + (kPane.cx - 2) / 2 - dw / 2;
    const int py = 1 + (kPane.cy - 2) / 2 - dh / 2;
    const std::vector<bool> columns = StretchedStrip(40, dw, 4, 36);
    const std::vector<bool> rows = StretchedStrip(20, dh, 4, 16);
    const bool bWhole = dpi % 96 == 0;
    const PaneImage hatch = pane_test::ExpectedPane(seen, nullptr);
    PaneImage expected = hatch;
    std::wstring blends;
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            if (!columns[static_cast<size_t>(x)] || !rows[static_cast<size_t>(y)])
                continue;
            const COLORREF c = seen.At(px + x, py + y);
            const bool bNavyOrBlend = GetRValue(c) == GetGValue(c) && GetBValue(c) >= 128 && GetBValue(c) >= GetRValue(c);
            expected.At(px + x, py + y) = bWhole || !bNavyOrBlend ? kNavy : c;
        }
    }
    // The middle of the picture is navy at every scale.
    if (seen.At(px + dw / 2, py + dh / 2) != kNavy)
        return L"no navy in the middle";
    return pane_test::Differences(seen, expected);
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
        EXPECT_EQ(ScaledPictureDifferences(p.seen, p.dpi), L"") << p.dpi << " DPI";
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
