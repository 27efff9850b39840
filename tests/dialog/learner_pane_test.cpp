// The learner's controls through the real pane on a real window, its
// commands sent as the edit box's keys send them: each speed's timing read
// from what the frames show against the clock, a GIF's delays at each
// speed on the real timer, stepping and the counter read pixel by pixel at
// three DPIs, the radical's colour, each writing grid, and stepping with
// the system's animations off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dialog/pane_clock.h"
#include "dialog/picture_pane.h"
#include "dialog/stroke_counter.h"
#include "dialog/window_dpi.h"
#include "framework/movable_block.h"
#include "pictures/stroke_json.h"
#include "pictures/stroke_timeline.h"
#include "pictures/stroke_transform.h"
#include "res/resource.h"
#include "tests/dialog/pane_painting.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/pixels.h"

namespace {

using pane_test::PaneImage;

// A bar drawn left to right (median 560 units: 560 ms at normal speed),
// then a post down the left (480 units), which is the radical.
constexpr char kTwoStrokes[] = R"({"strokes": [
  "M 200 700 L 800 700 L 800 620 L 200 620 Z",
  "M 250 600 L 330 600 L 330 100 L 250 100 Z"],
  "medians": [[[220, 660], [780, 660]], [[290, 590], [290, 110]]],
  "radStrokes": [1]})";
constexpr long long kBarMs = 560;

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kAccent = RGB(0xC8, 0x28, 0x1E);
constexpr COLORREF kPreview = RGB(0xB8, 0xB8, 0xB8);
constexpr COLORREF kRadical = RGB(0x1F, 0x5F, 0xBF);
constexpr UINT kDpis[] = {96, 144, 192};

PanePicture StrokePicture()
{
    PanePicture picture;
    picture.bStrokes = true;
    picture.bOwn = true;
    EXPECT_EQ(pictures::ReadStrokeJson(kTwoStrokes, std::strlen(kTwoStrokes), &picture.strokes),
              pictures::StrokeRefusal::None);
    return picture;
}

using pane_test::Paint;
using pane_test::PaneSize;

COLORREF AtUnits(const PaneImage& seen, UINT nDpi, float x, float y)
{
    const SIZE size = PaneSize(nDpi);
    const pictures::FrameToPixels t = pictures::PaneTransform(size.cx - 2, size.cy - 2, static_cast<int>(nDpi));
    const pictures::RasterPoint p = t({x, y});
    return seen.At(1 + static_cast<int>(std::floor(p.x)), 1 + static_cast<int>(std::floor(p.y)));
}

int CountOf(const PaneImage& seen, COLORREF colour)
{
    return static_cast<int>(std::count(seen.pixels.begin(), seen.pixels.end(), colour));
}

// A settings key of this process's own, so that nothing here touches the
// user's choices; removed at the end.
class TestKey {
public:
    TestKey() : m_path(L"Software\\lumbek-tests\\pane-" + std::to_wstring(GetCurrentProcessId())) {}
    ~TestKey() { RegDeleteTreeW(HKEY_CURRENT_USER, m_path.c_str()); }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;
    const wchar_t* Path() const { return m_path.c_str(); }

private:
    std::wstring m_path;
};

// The pane on a real window, its settings under a test key.
class WindowedPane {
public:
    explicit WindowedPane(const TestKey& key)
    {
        m_hParent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 40, 40, 400, 200, nullptr, nullptr, nullptr, nullptr);
        m_hStatic = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, 10, 10, 313, 91,
                                    m_hParent, nullptr, nullptr, nullptr);
        pane.m_stPicture.Attach(m_hStatic);
        pane.UseSettingsKey(HKEY_CURRENT_USER, key.Path());
        pane.LoadSettings();
        pane.Install();
    }
    ~WindowedPane()
    {
        pane.Remove();
        pane.m_stPicture.Detach();
        DestroyWindow(m_hParent);
    }
    WindowedPane(const WindowedPane&) = delete;
    WindowedPane& operator=(const WindowedPane&) = delete;

    HWND Static() const { return m_hStatic; }
    // A command as the edit box's keys send it.
    void Command(UINT nCommand) const { SendMessageW(m_hStatic, WM_COMMAND, MAKEWPARAM(nCommand, 0), 0); }
    bool TimerSet() const { return KillTimer(m_hStatic, CPicturePane::kFrameTimer) != FALSE; }

    CPicturePane pane;

private:
    HWND m_hParent = nullptr;
    HWND m_hStatic = nullptr;
};

struct SpeedCase {
    const char* name;
    UINT nCommand;
    int nPacePercent;
};

// columns: name, command, the pace in percent of the normal times
constexpr SpeedCase kSpeeds[] = {
    {"slow", IDM_SPEED_SLOW, 200},
    {"normal", IDM_SPEED_NORMAL, 100},
    {"fast", IDM_SPEED_FAST, 50},
};

// What a frame painted at some moment of the play shows, against the clock:
// the clock is read before and after the play starts and before and after
// each paint, so that the paint's moment lies between two readings however
// late the test runs. The pixels in the accent colour (the bar revealed so
// far) must then lie between those of the normal-speed pane held at the
// earliest and the latest moment the paint can have been, scaled by the
// pace: the frames show the time exactly, not only eventually.
TEST(LearnerPane, EachSpeedsFramesShowTheTimeAtItsPace)
{
    const TestKey key;
    WindowedPane reference(key);
    reference.pane.Show(L"A", StrokePicture());
    const auto AccentAt = [&](long long nNormalMs) {
        reference.pane.HoldStrokesAt(std::clamp<long long>(nNormalMs, 0, kBarMs));
        return CountOf(Paint(reference.pane, 192), kAccent);
    };
    ASSERT_LT(AccentAt(kBarMs / 4), AccentAt(kBarMs / 2)) << "the reference does not grow";

    for (const SpeedCase& c : kSpeeds) {
        SCOPED_TRACE(c.name);
        WindowedPane w(key);
        w.Command(c.nCommand);
        int nChecked = 0;
        // A try whose samples all came after the bar (a loaded machine) is
        // made again, up to a bound.
        for (int nTry = 0; nTry < 8 && nChecked < 3; ++nTry) {
            const long long nBefore = NowMs();
            w.pane.Show(L"A", StrokePicture());
            const long long nAfter = NowMs();
            w.TimerSet();  // the paints below ask the timeline themselves
            const long long nBarMs = kBarMs * c.nPacePercent / 100;
            for (const double fAt : {0.2, 0.45, 0.7, 0.9}) {
                const long long nTarget = nAfter + static_cast<long long>(fAt * static_cast<double>(nBarMs));
                while (NowMs() < nTarget)
                    Sleep(1);
                const long long nPaintBefore = NowMs();
                const PaneImage seen = Paint(w.pane, 192);
                const long long nPaintAfter = NowMs();
                // The earliest and latest elapsed time of the paint, at normal
                // speed, widened by a millisecond of rounding.
                const long long nLo = (nPaintBefore - nAfter) * 100 / c.nPacePercent - 1;
                const long long nHi = (nPaintAfter - nBefore) * 100 / c.nPacePercent + 1;
                if (nHi >= kBarMs)
                    break;
                const int nSeen = CountOf(seen, kAccent);
                EXPECT_GE(nSeen, AccentAt(nLo)) << "behind the clock at " << nLo << " to " << nHi << " ms";
                EXPECT_LE(nSeen, AccentAt(nHi)) << "ahead of the clock at " << nLo << " to " << nHi << " ms";
                ++nChecked;
            }
        }
        EXPECT_GE(nChecked, 3) << "the machine never painted within the first stroke";
    }
}

// animated_40x20 with every frame's delay set to one second: its graphic
// control extensions (21 F9 04, flags, delay in hundredths) rewritten.
std::string OneSecondFrames()
{
    std::string gif = test_support::FixtureGif(L"animated_40x20");
    int nRewritten = 0;
    for (size_t i = 0; i + 6 < gif.size(); ++i) {
        if (static_cast<unsigned char>(gif[i]) == 0x21 && static_cast<unsigned char>(gif[i + 1]) == 0xF9 &&
            gif[i + 2] == 4) {
            gif[i + 4] = 100;
            gif[i + 5] = 0;
            ++nRewritten;
        }
    }
    EXPECT_EQ(nRewritten, 3);
    return gif;
}

// The GIF's next frame on the real timer, at each speed: never before its
// delay scaled by the speed (less the timer's granularity of 20 ms), and at
// fast before the normal delay.
TEST(LearnerPane, AGifsDelaysAreScaledByTheSpeed)
{
    const TestKey key;
    const std::string gif = OneSecondFrames();
    // columns: name, command, the delay expected in ms
    const struct {
        const char* name;
        UINT nCommand;
        long long nDelayMs;
    } cases[] = {{"slow", IDM_SPEED_SLOW, 2000}, {"normal", IDM_SPEED_NORMAL, 1000}, {"fast", IDM_SPEED_FAST, 500}};
    // The time from showing the picture to its second frame on the screen's
    // paints, or -1 when none came within 6 s.
    const auto SecondFrameAfter = [&](UINT nCommand) {
        WindowedPane w(key);
        w.Command(nCommand);
        PanePicture picture;
        picture.data = CopyToMovableBlock(gif.data(), gif.size());
        picture.nBytes = static_cast<DWORD>(gif.size());
        picture.bOwn = true;
        const long long nShown = NowMs();
        w.pane.Show(L"A", std::move(picture));
        const PaneImage first = Paint(w.pane, 96);
        while (NowMs() - nShown < 6000) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&msg);
            if (pane_test::Differences(Paint(w.pane, 96), first) != L"")
                return NowMs() - nShown;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        return -1LL;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        long long nChanged = SecondFrameAfter(c.nCommand);
        ASSERT_GE(nChanged, 0) << "no second frame within 6 s";
        EXPECT_GE(nChanged, c.nDelayMs - 20);
        // A timer comes late on a loaded machine, never early: fast is
        // asked to beat the normal delay in one of three tries.
        for (int nTry = 1; c.nCommand == IDM_SPEED_FAST && nChanged >= 1000 && nTry < 3; ++nTry)
            nChanged = SecondFrameAfter(c.nCommand);
        if (c.nCommand == IDM_SPEED_FAST) {
            EXPECT_LT(nChanged, 1000) << "fast is not faster than normal in three tries";
        }
    }
}

// The counter as the counter's own painter draws it over the bare hatch,
// the rectangle it covered, at this DPI.
PaneImage CounterOnHatch(size_t nStroke, bool bPaused, UINT nDpi, RECT* prcCovered)
{
    CPicturePane bare;
    bare.ShowNothing(L"");
    const SIZE size = PaneSize(nDpi);
    test_support::DibCanvas target(size.cx, size.cy, 32);
    target.Fill(RGB(1, 2, 3));
    CDC dc(target.Dc());
    bare.PaintInto(dc, size, nDpi);
    *prcCovered = DrawStrokeCounter(dc, RECT{1, 1, size.cx - 1, size.cy - 1}, nStroke, 2, bPaused, nDpi);
    return pane_test::ReadDC(target.Dc(), size.cx, size.cy);
}

std::wstring RegionDifferences(const PaneImage& seen, const PaneImage& expected, const RECT& rc)
{
    int nDiffering = 0;
    std::wstring first;
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left; x < rc.right; ++x) {
            if (seen.At(x, y) != expected.At(x, y) && nDiffering++ == 0)
                first = L"first at " + std::to_wstring(x) + L", " + std::to_wstring(y);
        }
    }
    return nDiffering == 0 ? L"" : std::to_wstring(nDiffering) + L" pixels differ, " + first;
}

struct StepCase {
    const char* name;
    std::vector<UINT> commands;  // after the strokes are shown, playing
    COLORREF bar, post;
    size_t nCounter;  // the number the counter shows
};

TEST(LearnerPane, SteppingShowsStrokesOneToNWithTheirNumberAtEveryDpi)
{
    const TestKey key;
    // columns: name, commands, the bar's and the post's colour, the number
    const StepCase cases[] = {
        {"next", {IDM_NEXT_STROKE}, kInk, kPreview, 1},
        {"next_next", {IDM_NEXT_STROKE, IDM_NEXT_STROKE}, kInk, kInk, 2},
        {"past_the_end_from_the_first", {IDM_NEXT_STROKE, IDM_NEXT_STROKE, IDM_NEXT_STROKE}, kInk, kPreview, 1},
        {"previous_from_the_start", {IDM_PREVIOUS_STROKE}, kPreview, kPreview, 0},
        {"next_next_previous", {IDM_NEXT_STROKE, IDM_NEXT_STROKE, IDM_PREVIOUS_STROKE}, kInk, kPreview, 1},
    };
    for (const UINT nDpi : kDpis) {
        for (const StepCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(nDpi) + " DPI");
            WindowedPane w(key);
            w.pane.Show(L"A", StrokePicture());
            for (const UINT nCommand : c.commands)
                w.Command(nCommand);
            EXPECT_FALSE(w.TimerSet()) << "stepping left a timer";
            const PaneImage seen = Paint(w.pane, nDpi);
            EXPECT_EQ(AtUnits(seen, nDpi, 760, 660), c.bar);
            EXPECT_EQ(AtUnits(seen, nDpi, 290, 140), c.post);
            RECT rc{};
            const PaneImage expected = CounterOnHatch(c.nCounter, true, nDpi, &rc);
            ASSERT_LT(rc.left, rc.right);
            EXPECT_EQ(RegionDifferences(seen, expected, rc), L"");
            // Another number would have shown otherwise.
            RECT rcOther{};
            const PaneImage other = CounterOnHatch(c.nCounter + 1, true, nDpi, &rcOther);
            EXPECT_NE(RegionDifferences(seen, other, rcOther), L"");
        }
    }
}

TEST(LearnerPane, TheCounterHasNoPauseSignWhilePlayingAndIsGoneOnceEnded)
{
    const TestKey key;
    WindowedPane w(key);
    w.pane.Show(L"A", StrokePicture());
    w.TimerSet();
    // Playing, at its first frame: stroke 1 about to be drawn, no sign.
    RECT rc{};
    const PaneImage playing = CounterOnHatch(1, false, 96, &rc);
    EXPECT_EQ(RegionDifferences(Paint(w.pane, 96), playing, rc), L"");
    // Held at the end, as the play ends by itself: no counter at all.
    w.pane.HoldStrokesAt(100000);
    CPicturePane bare;
    bare.ShowNothing(L"");
    EXPECT_EQ(RegionDifferences(Paint(w.pane, 96), Paint(bare, 96), rc), L"");
}

TEST(LearnerPane, StepsWorkWithAnimationsOffWhereTheCharacterFirstStandsWholeUncounted)
{
    BOOL bWas = TRUE;
    SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &bWas, 0);
    ASSERT_TRUE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(FALSE), 0));
    const TestKey key;
    {
        WindowedPane w(key);
        w.pane.Show(L"A", StrokePicture());
        CPicturePane bare;
        bare.ShowNothing(L"");
        RECT rc{};
        const PaneImage one = CounterOnHatch(1, true, 96, &rc);
        const PaneImage whole = Paint(w.pane, 96);
        EXPECT_EQ(AtUnits(whole, 96, 290, 140), kInk);
        EXPECT_EQ(RegionDifferences(whole, Paint(bare, 96), rc), L"") << "a counter with animations off";
        w.Command(IDM_NEXT_STROKE);
        const PaneImage stepped = Paint(w.pane, 96);
        EXPECT_EQ(AtUnits(stepped, 96, 760, 660), kInk);
        EXPECT_EQ(AtUnits(stepped, 96, 290, 140), kPreview);
        EXPECT_EQ(RegionDifferences(stepped, one, rc), L"");
        EXPECT_FALSE(w.TimerSet());
    }
    SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(bWas)), 0);
}

TEST(LearnerPane, TheRadicalIsInItsColourOnlyWhenAsked)
{
    // columns: the radical's colour asked for, the bar, the post whole, the
    // post to come (after one step)
    const struct {
        bool bRadical;
        COLORREF bar, post, postToCome;
    } cases[] = {{false, kInk, kInk, kPreview}, {true, kInk, kRadical, kPreview}};
    for (const UINT nDpi : kDpis) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.bRadical ? "on" : "off") + " at " + std::to_string(nDpi) + " DPI");
            const TestKey key;
            WindowedPane w(key);
            if (c.bRadical)
                w.Command(IDM_RADICAL_COLOUR);
            EXPECT_EQ(w.pane.Settings().bRadicalColour, c.bRadical);
            w.pane.Show(L"A", StrokePicture());
            w.pane.HoldStrokesAt(100000);
            const PaneImage whole = Paint(w.pane, nDpi);
            EXPECT_EQ(AtUnits(whole, nDpi, 500, 660), c.bar);
            EXPECT_EQ(AtUnits(whole, nDpi, 290, 300), c.post);
            w.Command(IDM_NEXT_STROKE);
            EXPECT_EQ(AtUnits(Paint(w.pane, nDpi), nDpi, 290, 300), c.postToCome);
            if (c.bRadical)
                w.Command(IDM_RADICAL_COLOUR);  // the key's next press turns it off
            EXPECT_FALSE(w.pane.Settings().bRadicalColour);
        }
    }
}

// Pixels that differ from another image within a box of the stroke frame
// (x and y in the data's units, y up); the darkest channel among them.
struct BoxDiff {
    int nDiffering = 0;
    int nDarkest = 255;
};

BoxDiff DiffInBox(const PaneImage& seen, const PaneImage& base, UINT nDpi, float x0, float y0, float x1, float y1)
{
    const SIZE size = PaneSize(nDpi);
    const pictures::FrameToPixels t = pictures::PaneTransform(size.cx - 2, size.cy - 2, static_cast<int>(nDpi));
    const pictures::RasterPoint a = t({x0, y1});
    const pictures::RasterPoint b = t({x1, y0});
    BoxDiff diff;
    for (int y = 1 + static_cast<int>(a.y); y <= 1 + static_cast<int>(b.y); ++y) {
        for (int x = 1 + static_cast<int>(a.x); x <= 1 + static_cast<int>(b.x); ++x) {
            const COLORREF c = seen.At(x, y);
            if (c == base.At(x, y))
                continue;
            ++diff.nDiffering;
            diff.nDarkest = std::min({diff.nDarkest, int{GetRValue(c)}, int{GetGValue(c)}, int{GetBValue(c)}});
        }
    }
    return diff;
}

TEST(LearnerPane, EachGridIsDrawnPaleBeneathTheCharacterInItsFrame)
{
    // columns: name, the commands that choose it, lines on the vertical
    // centre line, lines on a diagonal
    const struct {
        const char* name;
        std::vector<UINT> commands;
        bool bCentre, bDiagonal;
        WritingGrid grid;
    } cases[] = {
        {"none", {}, false, false, WritingGrid::None},
        {"tian", {IDM_GRID_TIAN}, true, false, WritingGrid::Tian},
        {"mi", {IDM_GRID_MI}, true, true, WritingGrid::Mi},
        {"next_grid_twice_is_mi", {IDM_NEXT_GRID, IDM_NEXT_GRID}, true, true, WritingGrid::Mi},
        {"next_grid_thrice_is_none", {IDM_NEXT_GRID, IDM_NEXT_GRID, IDM_NEXT_GRID}, false, false, WritingGrid::None},
        {"chosen_then_none", {IDM_GRID_MI, IDM_GRID_NONE}, false, false, WritingGrid::None},
    };
    for (const UINT nDpi : kDpis) {
        // Today's look: a pane that was never given a setting.
        CPicturePane plain;
        plain.Show(L"A", StrokePicture());
        plain.HoldStrokesAt(100000);
        const PaneImage base = Paint(plain, nDpi);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(nDpi) + " DPI");
            const TestKey key;  // each case from the defaults
            WindowedPane w(key);
            for (const UINT nCommand : c.commands)
                w.Command(nCommand);
            EXPECT_EQ(w.pane.Settings().grid, c.grid);
            w.pane.Show(L"A", StrokePicture());
            w.pane.HoldStrokesAt(100000);
            const PaneImage seen = Paint(w.pane, nDpi);
            // Above the bar on the centre line; on the diagonal near the
            // frame's lower right corner; neither crosses a stroke.
            const BoxDiff centre = DiffInBox(seen, base, nDpi, 490, 720, 534, 880);
            const BoxDiff diagonal = DiffInBox(seen, base, nDpi, 800, 0, 900, 100);
            EXPECT_EQ(centre.nDiffering > 0, c.bCentre) << centre.nDiffering;
            EXPECT_EQ(diagonal.nDiffering > 0, c.bDiagonal) << diagonal.nDiffering;
            // Pale: nothing darker than the grid's own colour 0xDCC8C8.
            EXPECT_GE(std::min(centre.nDarkest, diagonal.nDarkest), 0xC8);
            // Beneath: where the centre line crosses the bar, the bar's ink.
            EXPECT_EQ(AtUnits(seen, nDpi, 512, 660), kInk);
            if (c.grid == WritingGrid::None) {
                EXPECT_EQ(pane_test::Differences(seen, base), L"") << "the default look changed";
            }
        }
    }
}

// What the commands chose is kept: a second pane reading the same key
// starts with it.
TEST(LearnerPane, ChoicesAreWrittenAtOnceAndReadByTheNextPane)
{
    const TestKey key;
    {
        WindowedPane w(key);
        w.Command(IDM_SPEED_FAST);
        w.Command(IDM_RADICAL_COLOUR);
        w.Command(IDM_GRID_TIAN);
    }
    WindowedPane next(key);
    LearnerSettings expected;
    expected.speed = AnimationSpeed::Fast;
    expected.bRadicalColour = true;
    expected.grid = WritingGrid::Tian;
    EXPECT_EQ(next.pane.Settings(), expected);
    EXPECT_EQ(LoadLearnerSettings(HKEY_CURRENT_USER, key.Path()), expected);
}

}  // namespace
