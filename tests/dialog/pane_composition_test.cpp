// What the pane's painter composes, read back pixel by pixel from a memory
// DC of the pane's size: the pane told what to show through its own
// interface, with real pictures decoded by the platform, painted off the
// screen. The transfer to the screen has its own test.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dialog/picture_pane.h"
#include "framework/movable_block.h"
#include "image/picture_decoding.h"
#include "pictures/pane_size.h"
#include "tests/dialog/pane_snapshot.h"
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
    const wchar_t* character;
    const wchar_t* pszFixture;      // its picture, null: none
    const FramedPicture* pPicture;  // what the pane shows, null: the hatch alone
    SIZE size;                      // the pane
};

// The dialog's own pane at 96 DPI: its picture area and the frame line.
constexpr SIZE kDialogPane = {static_cast<LONG>(pictures::kPanePictureWidth) + 2,
                              static_cast<LONG>(pictures::kPanePictureHeight) + 2};

// columns: name, character, its picture, picture shown, pane size
const PaneCase kCases[] = {
    {"picture_smaller_than_pane", L"S", L"framed_40x20", &kFramed40x20, kDialogPane},
    {"picture_larger_than_pane_is_cut", L"B", L"framed_600x300", &kFramed600x300, kDialogPane},
    {"white_space_hatch_alone", L" ", nullptr, nullptr, kDialogPane},
    {"pane_100_by_50", L"S", L"framed_40x20", &kFramed40x20, {100, 50}},
    {"pane_just_smaller_than_picture", L"S", L"framed_40x20", &kFramed40x20, {41, 21}},
    {"pane_of_one_inner_pixel", L"S", L"framed_40x20", &kFramed40x20, {3, 3}},
    {"pane_without_inside", L"S", L"framed_40x20", &kFramed40x20, {2, 2}},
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

// Each case painted into a fresh 32-bit memory DC, its ring pre-filled.
struct Painted {
    std::string name;
    PaneImage seen;
    PaneImage expected;
};

TEST(PaneComposition, HatchWithThePictureCentredItsFrameTransparentAndTheRingUntouched)
{
    std::vector<Painted> painted;
    POINT firstInner{-1, -1};  // of the 100 x 50 pane
    CPicturePane pane;
    for (const PaneCase& c : kCases) {
        if (c.pszFixture != nullptr) {
            PanePicture picture = FixturePicture(c.pszFixture);
            ASSERT_NE(picture.bitmap.GetSafeHandle(), nullptr) << c.name << ": the fixture does not decode";
            pane.Show(c.character, std::move(picture));
        } else {
            pane.ShowNothing(c.character);
        }
        const SIZE size = c.size;
        test_support::DibCanvas target(size.cx, size.cy, 32);
        target.Fill(kUntouched);
        CDC dc(target.Dc());
        pane.PaintInto(dc, size);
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
