// No GDI object outlives a drawing call: every path of the four operations
// (each flag combination, each kind and depth of picture) is run many times
// between two counts of the process's free GDI slots.

#include "image/image_holder.h"
#include "tests/image/picture_builders.h"
#include "tests/support/free_slots.h"
#include "tests/support/pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF MAGENTA = RGB(255, 0, 255);

COLORREF Picture(int x, int y)
{
    return x == 0 || y == 0 ? MAGENTA : RGB(40 * x, 30 * y, 255 - 20 * x);
}

// Magenta and black first, as many entries as the depth has (none from 16 bits on).
std::vector<RGBQUAD> PaletteFor(int bitsPerPixel)
{
    std::vector<RGBQUAD> palette;
    const int n = bitsPerPixel > 8 ? 0 : bitsPerPixel == 1 ? 2 : 16;
    for (int i = 0; i < n; ++i)
        palette.push_back(RGBQUAD{static_cast<BYTE>(16 * i), static_cast<BYTE>(255 - 16 * i), 255, 0});
    if (n > 0) {
        palette[0] = RGBQUAD{255, 0, 255, 0};
        palette[1] = RGBQUAD{0, 0, 0, 0};
    }
    return palette;
}

// One round over every path; everything it makes itself it deletes again.
void DrawEverything()
{
    test_support::DibCanvas target(24, 20, 32);
    target.Fill(RGB(10, 200, 30));
    CDC dc(target.Dc());

    for (int depth : {1, 4, 8, 16, 24, 32}) {
        const std::vector<RGBQUAD> palette = PaletteFor(depth);
        image_tests::TestDib picture(7, 5, depth, palette);
        ASSERT_NE(picture.Handle(), nullptr) << depth << " bpp";
        picture.Paint(Picture);
        CNivImage image;
        image.Attach(picture.Handle(), IMG_BITMAP);
        for (UINT nFlags = 0; nFlags < 0x200; nFlags += 0x10) {
            image.Draw(&dc, 1, 2, 20, 15, nFlags);
            image.Draw(&dc, 1, 2, 0, 15, nFlags);
        }
        // Attach again to drop the resolved colour: the first draw then resolves it once more.
        image.Attach(nullptr, 0);
        image.Attach(picture.Handle(), IMG_BITMAP);
        image.Draw(&dc, 3, 3, 9, 9, DRAW_CENTER | DRAW_TRANSPARENT);

        // The effects on their own, with the holder's own colour resolved.
        for (UINT nFlags : {0u, DRAW_TRANSPARENT, DRAW_TRANSPARENT | DRAW_GRAY, DRAW_TRANSPARENT | DRAW_DISABLED,
                            DRAW_TRANSPARENT | DRAW_DISABLED | DRAW_GRAY}) {
            image.m_nDrawFlags = nFlags;
            HBITMAP hGray = image.MakeGrayCopy(&dc, picture.Handle());
            DeleteObject(hGray);
            test_support::DibCanvas source(7, 5, depth, palette.data(), static_cast<int>(palette.size()));
            image_tests::Paint(source.Dc(), 7, 5, Picture);
            CDC dcSource(source.Dc());
            image.DrawMasked(&dc, 7, 5, &dcSource);
            image.DrawMasked(&dc, 0, 5, &dcSource);
            image.DrawEmbossed(&dc, 2, 2, 7, 5, &dcSource);
            image.DrawEmbossed(&dc, 2, 2, 7, 0, &dcSource);
        }
    }

    const HICON icons[] = {
        image_tests::MakeColourIcon(
            6, 6, [](int x, int y) { return RGB(40 * x, 40 * y, 0); }, [](int x, int y) { return x == y; }),
        image_tests::MakeMonochromeIcon(
            6, 6, [](int x, int) { return x % 2 == 0; }, [](int, int y) { return y % 2 == 0; })};
    for (HICON hIcon : icons) {
        CNivImage image;
        image.Attach(hIcon, IMG_ICON | IMG_OWNED);  // measured: its bitmaps are fetched and deleted
        for (UINT nFlags = 0; nFlags < 0x200; nFlags += 0x10) {
            image.Draw(&dc, 1, 2, 20, 15, nFlags);
            image.Draw(&dc, 1, 2, 20, 0, nFlags);
        }
    }
}

TEST(GdiResources, NoDrawingOperationLeavesAnObjectBehind)
{
    ASSERT_NO_FATAL_FAILURE(DrawEverything());  // whatever the platform caches on first use
    const int nFreeBefore = test_support::FreeGdiSlots();
    for (int round = 0; round < 5; ++round)
        ASSERT_NO_FATAL_FAILURE(DrawEverything());
    const int nFreeAfter = test_support::FreeGdiSlots();
    EXPECT_EQ(nFreeAfter, nFreeBefore) << "GDI objects leaked by " << 5 << " rounds of drawing";
}

// The GDI table filled up to all but a few slots, more each time: whatever a
// Draw cannot create, it draws either the whole picture or nothing at all,
// never a part composed from objects that failed, and leaves nothing behind.
// (Gray and disabled drawing have fallbacks of their own: a picture left in
// colour, an emboss with the DC's own brush.)
TEST(GdiResources, ADrawThatCannotMakeItsObjectsDrawsAllOrNothing)
{
    constexpr int W = 24;
    constexpr int H = 20;
    image_tests::TestDib picture(7, 5, 32, {});
    ASSERT_NE(picture.Handle(), nullptr);
    picture.Paint(Picture);
    const HICON hIcon = image_tests::MakeColourIcon(
        6, 6, [](int x, int y) { return RGB(40 * x, 40 * y, 0); }, [](int x, int y) { return x == y; });

    struct Case {
        const char* name;
        bool bIcon;
        UINT nFlags;
    };
    // columns: name, an icon (else the bitmap), draw flags
    const Case cases[] = {
        {"centred_transparent", false, DRAW_CENTER | DRAW_TRANSPARENT},
        {"stretched_transparent", false, DRAW_STRETCH | DRAW_TRANSPARENT},
        {"stretched", false, DRAW_STRETCH},
        {"placed", false, 0},
        {"icon_centred", true, DRAW_CENTER},
        {"icon_stretched", true, DRAW_STRETCH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNivImage image;
        if (c.bIcon)
            image.Attach(hIcon, IMG_ICON);
        else
            image.Attach(picture.Handle(), IMG_BITMAP);
        test_support::DibCanvas target(W, H, 32);
        CDC dc(target.Dc());
        auto drawOnce = [&] {
            image_tests::Paint(target.Dc(), W, H, image_tests::Backdrop);
            SelectClipRgn(target.Dc(), nullptr);
            image.Draw(&dc, 1, 2, 20, 15, c.nFlags);
            return test_support::ReadPixels(target.Dc(), W, H);
        };
        image_tests::Paint(target.Dc(), W, H, image_tests::Backdrop);
        const std::vector<COLORREF> untouched = test_support::ReadPixels(target.Dc(), W, H);
        const std::vector<COLORREF> whole = drawOnce();
        ASSERT_NE(whole, untouched) << "the drawing must show, or the case proves nothing";

        const int nFreeBefore = test_support::FreeGdiSlots();
        std::vector<HBITMAP> hogs;
        int nWhole = 0;
        for (int nLeft = 0; nLeft <= 16; ++nLeft) {
            // Fill the table, then leave nLeft slots free.
            while (HBITMAP hHog = CreateBitmap(1, 1, 1, 1, nullptr))
                hogs.push_back(hHog);
            for (int i = 0; i < nLeft && !hogs.empty(); ++i) {
                DeleteObject(hogs.back());
                hogs.pop_back();
            }
            const std::vector<COLORREF> seen = drawOnce();
            EXPECT_TRUE(seen == whole || seen == untouched) << "a part drawn with " << nLeft << " slots free";
            nWhole += seen == whole ? 1 : 0;
        }
        for (HBITMAP hHog : hogs)
            DeleteObject(hHog);
        EXPECT_GT(nWhole, 0) << "never drawn whole: too few slots were left";
        EXPECT_EQ(test_support::FreeGdiSlots(), nFreeBefore);
    }
    DestroyIcon(hIcon);
}

}  // namespace
