// What the pane's painter composes, read back pixel by pixel from a memory
// DC of the pane's size: the real dialog with its real pictures, painted
// off the screen. The transfer to the screen has its own test.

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

using pane_test::CentredOrigin;
using pane_test::Differences;
using pane_test::ExpectedPane;
using pane_test::FramedPicture;
using pane_test::kFramed40x20;
using pane_test::kFramed600x300;
using pane_test::PaneImage;

// Where the painter must not draw: the outer ring keeps it.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

struct PaneCase {
    const char* name;
    const wchar_t* character;       // looked up in the picture folder
    const FramedPicture* pPicture;  // what the pane shows, null: the hatch alone
    SIZE size;                      // the pane; {0, 0}: the dialog's own pane
};

// columns: name, character, picture shown, pane size
const PaneCase kCases[] = {
    {"picture_smaller_than_pane", L"S", &kFramed40x20, {0, 0}},
    {"picture_larger_than_pane_is_cut", L"B", &kFramed600x300, {0, 0}},
    {"white_space_hatch_alone", L" ", nullptr, {0, 0}},
    {"pane_100_by_50", L"S", &kFramed40x20, {100, 50}},
    {"pane_just_smaller_than_picture", L"S", &kFramed40x20, {41, 21}},
    {"pane_of_one_inner_pixel", L"S", &kFramed40x20, {3, 3}},
    {"pane_without_inside", L"S", &kFramed40x20, {2, 2}},
};

// Each case painted into a fresh 32-bit memory DC, its ring pre-filled.
struct Painted {
    std::string name;
    PaneImage seen;
    PaneImage expected;
};

TEST(PaneComposition, HatchWithThePictureCentredItsFrameTransparentAndTheRingUntouched)
{
    test_support::BaseFolder base;
    ASSERT_TRUE(base.AddFolderPicture(L"S.gif", L"framed_40x20"));
    ASSERT_TRUE(base.AddFolderPicture(L"B.gif", L"framed_600x300"));
    test_support::HostWindow host;
    test_support::ComposeProbe dialog;
    dialog.m_hHostWnd = host.Hwnd();
    dialog.m_strBasePath = base.Path().c_str();

    std::vector<Painted> painted;
    POINT firstInner{-1, -1};  // of the 100 x 50 pane
    dialog.m_inspect = [&](test_support::ComposeProbe& d) {
        RECT rcPane{};
        d.m_stPicture.GetClientRect(&rcPane);
        for (const PaneCase& c : kCases) {
            d.m_strChar = c.character;
            d.LoadCharPicture();
            const SIZE size = c.size.cx != 0 ? c.size : SIZE{rcPane.right, rcPane.bottom};
            test_support::DibCanvas target(size.cx, size.cy, 32);
            target.Fill(kUntouched);
            CDC dc(target.Dc());
            d.m_pane.PaintInto(dc, size);
            const PaneImage seen = pane_test::ReadDC(target.Dc(), size.cx, size.cy);
            PaneImage untouched = seen;
            std::fill(untouched.pixels.begin(), untouched.pixels.end(), kUntouched);
            painted.push_back({c.name, seen, ExpectedPane(untouched, c.pPicture)});
            if (size.cx == 100 && size.cy == 50 && firstInner.x < 0) {
                for (int y = 0; y < seen.height && firstInner.x < 0; ++y) {
                    for (int x = 0; x < seen.width && firstInner.x < 0; ++x) {
                        if (seen.At(x, y) == kFramed40x20.inner)
                            firstInner = {x, y};
                    }
                }
            }
        }
    };
    dialog.Run();
    ASSERT_EQ(painted.size(), std::size(kCases));
    for (const Painted& p : painted)
        EXPECT_EQ(Differences(p.seen, p.expected), L"") << p.name;

    // (1 + 49 - 20, 1 + 24 - 10) = (30, 15); the navy starts 4 pixels inside.
    EXPECT_EQ(CentredOrigin(100, 50, kFramed40x20).x, 30);
    EXPECT_EQ(CentredOrigin(100, 50, kFramed40x20).y, 15);
    EXPECT_EQ(firstInner.x, 34);
    EXPECT_EQ(firstInner.y, 19);
}

}  // namespace
