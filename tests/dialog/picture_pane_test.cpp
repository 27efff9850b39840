// The picture pane through its own interface, without a dialog or a window:
// told what to show (a picture, an animation, nothing, a character not
// looked up), then painted into a memory DC and read back pixel by pixel,
// and asked whether it has a picture to copy.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dialog/picture_pane.h"
#include "framework/movable_block.h"
#include "image/picture_decoding.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/pixels.h"

namespace {

using pane_test::Differences;
using pane_test::ExpectedPane;
using pane_test::FramedPicture;
using pane_test::PaneImage;

constexpr SIZE kPane = {120, 60};
// Where the painter must not draw: the outer ring keeps it.
constexpr COLORREF kUntouched = RGB(1, 2, 3);

// A fixture as a lookup hands it to the pane: decoded by the platform, with
// its own bytes beside it.
PanePicture FixturePicture(const wchar_t* pszFixture, bool bOwn)
{
    const std::string gif = test_support::FixtureGif(pszFixture);
    PanePicture picture;
    picture.bitmap.Attach(
        DecodePictureBlock(CopyToMovableBlock(gif.data(), gif.size()), static_cast<DWORD>(gif.size())));
    picture.data = CopyToMovableBlock(gif.data(), gif.size());
    picture.nBytes = static_cast<DWORD>(gif.size());
    picture.bOwn = bOwn;
    return picture;
}

PaneImage Paint(CPicturePane& pane)
{
    test_support::DibCanvas target(kPane.cx, kPane.cy, 32);
    target.Fill(kUntouched);
    CDC dc(target.Dc());
    pane.PaintInto(dc, kPane);
    return pane_test::ReadDC(target.Dc(), kPane.cx, kPane.cy);
}

// The pane as it must look with this picture, its ring untouched.
PaneImage Expected(const FramedPicture* pPicture)
{
    PaneImage untouched;
    untouched.width = kPane.cx;
    untouched.height = kPane.cy;
    untouched.pixels.assign(static_cast<size_t>(kPane.cx) * kPane.cy, kUntouched);
    return ExpectedPane(untouched, pPicture);
}

TEST(PicturePane, ShowsAPictureCentredOnTheHatchAndReplacesIt)
{
    CPicturePane pane;
    PanePicture first = FixturePicture(L"framed_600x300", true);
    ASSERT_NE(first.bitmap.GetSafeHandle(), nullptr) << "the fixture does not decode";
    const HGDIOBJ hFirst = first.bitmap.GetSafeHandle();
    pane.Show(L"B", std::move(first));
    EXPECT_EQ(Differences(Paint(pane), Expected(&pane_test::kFramed600x300)), L"");

    pane.Show(L"S", FixturePicture(L"framed_40x20", true));
    EXPECT_EQ(GetObjectType(hFirst), 0u) << "the previous picture was not deleted";
    EXPECT_EQ(Differences(Paint(pane), Expected(&pane_test::kFramed40x20)), L"");
}

TEST(PicturePane, ShowsTheFirstFrameOfAnAnimation)
{
    // animated_40x20's first frame: navy inside, an orange mark in its corner.
    const FramedPicture firstFrame = {40, 20, 4, RGB(0, 0, 128), 3, RGB(255, 200, 0)};
    CPicturePane pane;
    pane.Show(L"A", FixturePicture(L"animated_40x20", true));
    EXPECT_EQ(Differences(Paint(pane), Expected(&firstFrame)), L"");
}

struct NothingCase {
    const char* name;
    const wchar_t* pszChar;
    bool bGlyph;  // the stand-in glyph drawn; else the hatch alone
};

TEST(PicturePane, ShowingNothingDeletesThePictureAndDrawsTheCharacterWhereAFontCan)
{
    // columns: name, character, stand-in glyph drawn
    const NothingCase cases[] = {
        {"ideograph", L"\u4E2D", true},
        {"surrogate_pair", L"\U00020000", true},
        {"space", L" ", false},
        {"empty", L"", false},
        {"lone_high_surrogate", L"\xD840", false},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPicturePane pane;
        PanePicture picture = FixturePicture(L"framed_40x20", true);
        const HGDIOBJ hPicture = picture.bitmap.GetSafeHandle();
        pane.Show(L"S", std::move(picture));
        pane.ShowNothing(c.pszChar);
        EXPECT_EQ(GetObjectType(hPicture), 0u) << "the previous picture stays";
        EXPECT_EQ(pane.m_image.m_hImage, nullptr);
        EXPECT_FALSE(pane.CanCopyPicture());
        const PaneImage seen = Paint(pane);
        if (c.bGlyph)
            EXPECT_EQ(pane_test::StandInDifferences(seen), L"");
        else
            EXPECT_EQ(Differences(seen, Expected(nullptr)), L"");
    }
}

TEST(PicturePane, ACharacterNotLookedUpLeavesThePictureButNotAsItsOwn)
{
    CPicturePane pane;
    pane.Show(L"S", FixturePicture(L"framed_40x20", true));
    EXPECT_TRUE(pane.CanCopyPicture());
    pane.ShowUnread(L"\u4E2D");
    EXPECT_FALSE(pane.CanCopyPicture());
    EXPECT_EQ(Differences(Paint(pane), Expected(&pane_test::kFramed40x20)), L"") << "the picture stays";
}

TEST(PicturePane, OnlyTheCharactersOwnPictureCanBeCopied)
{
    CPicturePane pane;
    pane.Show(L"Z", FixturePicture(L"framed_40x20", false));  // blank.gif
    EXPECT_FALSE(pane.CanCopyPicture());
    pane.Show(L"S", FixturePicture(L"framed_40x20", true));
    EXPECT_TRUE(pane.CanCopyPicture());
}

}  // namespace
