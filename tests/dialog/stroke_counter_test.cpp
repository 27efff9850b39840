// The stroke counter drawn into a real DIB section: in the lower right
// corner and nowhere else, its size set by the DPI, the pause sign only
// while paused, nothing in a pane too small for it.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dialog/stroke_counter.h"
#include "tests/support/pixels.h"

namespace {

// A 32-bpp DIB section in a memory DC, filled with a colour unlike white
// and unlike the counter's grey in every channel.
class Canvas {
public:
    static constexpr COLORREF kBackground = RGB(200, 120, 40);

    Canvas(int w, int h) : m_w(w), m_h(h), m_dib(w, h, 32), m_dc(m_dib.Dc()) { m_dib.Fill(kBackground); }
    CDC& Dc() { return m_dc; }
    COLORREF At(int x, int y) const { return ::GetPixel(m_dib.Dc(), x, y); }
    int Width() const { return m_w; }
    int Height() const { return m_h; }

private:
    int m_w;
    int m_h;
    test_support::DibCanvas m_dib;
    CDC m_dc;
};

bool Inside(const RECT& rc, int x, int y)
{
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

TEST(StrokeCounter, SaysTheStrokeAndTheCount)
{
    EXPECT_STREQ(L"3 / 10", StrokeCounterText(3, 10));
    EXPECT_STREQ(L"1 / 1", StrokeCounterText(1, 1));
    EXPECT_STREQ(L"0 / 64", StrokeCounterText(0, 64));
}

TEST(StrokeCounter, DrawsInTheLowerRightCornerAtTheDpisSize)
{
    struct Pane {
        UINT nDpi;
        int w, h;
    };
    const Pane panes[] = {{96, 313, 91}, {144, 470, 137}, {192, 626, 182}};
    int nHeightAt96 = 0;
    for (const Pane& pane : panes) {
        SCOPED_TRACE(pane.nDpi);
        Canvas canvas(pane.w, pane.h);
        const RECT rcPane = {0, 0, pane.w, pane.h};
        const RECT rc = DrawStrokeCounter(canvas.Dc(), rcPane, 3, 10, false, pane.nDpi);
        ::GdiFlush();
        const int inset = MulDiv(3, static_cast<int>(pane.nDpi), 96);
        EXPECT_EQ(pane.w - inset, rc.right);
        EXPECT_EQ(pane.h - inset, rc.bottom);
        ASSERT_LT(rc.left, rc.right);
        ASSERT_LT(rc.top, rc.bottom);
        EXPECT_GT(rc.left, pane.w * 3 / 4) << "a corner, not a band";
        if (pane.nDpi == 96)
            nHeightAt96 = rc.bottom - rc.top;
        else
            EXPECT_NEAR(nHeightAt96 * static_cast<int>(pane.nDpi) / 96, rc.bottom - rc.top, 2);
        int nInk = 0;
        for (int y = 0; y < pane.h; ++y) {
            for (int x = 0; x < pane.w; ++x) {
                const COLORREF c = canvas.At(x, y);
                if (!Inside(rc, x, y)) {
                    ASSERT_EQ(Canvas::kBackground, c) << x << ", " << y;
                    continue;
                }
                // On the plate: white, the counter's grey, or a mix of the two.
                ASSERT_EQ(GetRValue(c), GetGValue(c)) << x << ", " << y;
                ASSERT_EQ(GetGValue(c), GetBValue(c)) << x << ", " << y;
                ASSERT_GE(GetRValue(c), GetRValue(kStrokeCounterColour)) << x << ", " << y;
                nInk += GetRValue(c) < 160;
            }
        }
        // "3 / 10" has four glyphs of a few pixels each, more at higher DPIs.
        EXPECT_GT(nInk, 12 * static_cast<int>(pane.nDpi) / 96);
    }
}

TEST(StrokeCounter, ThePauseSignShowsOnlyWhilePaused)
{
    Canvas playing(313, 91);
    Canvas paused(313, 91);
    const RECT rcPane = {0, 0, 313, 91};
    const RECT rcPlaying = DrawStrokeCounter(playing.Dc(), rcPane, 3, 10, false, 96);
    const RECT rcPaused = DrawStrokeCounter(paused.Dc(), rcPane, 3, 10, true, 96);
    ::GdiFlush();
    EXPECT_EQ(rcPlaying.right, rcPaused.right);
    EXPECT_LT(rcPaused.left, rcPlaying.left) << "the sign takes room before the text";
    // Two solid bars of the counter's grey between the plate's left edge and
    // where the text begins; the playing plate has none there.
    int nSolidColumns = 0;
    for (int x = rcPaused.left; x < rcPlaying.left; ++x) {
        bool bSolid = true;
        for (int y = rcPaused.top + (rcPaused.bottom - rcPaused.top) / 2 - 1; y <= (rcPaused.top + rcPaused.bottom) / 2;
             ++y)
            bSolid = bSolid && paused.At(x, y) == kStrokeCounterColour;
        nSolidColumns += bSolid;
    }
    EXPECT_GE(nSolidColumns, 2);
    for (int x = rcPlaying.left; x < rcPlaying.left + 2; ++x)
        EXPECT_NE(kStrokeCounterColour, playing.At(x, (rcPlaying.top + rcPlaying.bottom) / 2)) << x;
}

TEST(StrokeCounter, DrawsNothingWithoutStrokesOrRoom)
{
    Canvas canvas(40, 12);
    EXPECT_EQ(RECT{}.right, DrawStrokeCounter(canvas.Dc(), RECT{0, 0, 313, 91}, 0, 0, false, 96).right);
    const RECT rc = DrawStrokeCounter(canvas.Dc(), RECT{0, 0, 40, 12}, 3, 10, true, 96);
    EXPECT_TRUE(IsRectEmpty(&rc));
    ::GdiFlush();
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x)
            ASSERT_EQ(Canvas::kBackground, canvas.At(x, y)) << x << ", " << y;
    }
}

}  // namespace
