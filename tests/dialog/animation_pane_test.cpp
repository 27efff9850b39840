// Animated pictures in the real dialog: the pane read back pixel by pixel
// as the test steps the frames itself (the frame timer's message sent
// directly, the fixture's frames lasting 10 s so that no real timer steps
// them meanwhile), clicks posted on the pane, Enter, and the system's
// setting for animations.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <iterator>
#include <string>

#include "dialog/picture_pane.h"
#include "res/resource.h"
#include "tests/dialog/pane_snapshot.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"
#include "lumbek.h"

namespace {

using pane_test::Differences;
using pane_test::ExpectedPane;
using pane_test::FramedPicture;
using pane_test::PaneImage;
using pane_test::PaneReader;
using test_support::BaseFolder;
using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;
using test_support::Plugin;
using test_support::RanAndClosed;
using test_support::RunHostCall;

// The three frames of animated_40x20 (tests/fixtures/make_fixture_gifs.py):
// a pink frame, transparent, around navy, then green, then maroon, each with
// an orange mark in its top-left corner; the last frame's top-left pixel is
// maroon, and shows, since the transparent colour is the first frame's.
constexpr int kMarkSide = 3;
constexpr COLORREF kMark = RGB(255, 200, 0);
const FramedPicture kFrames[] = {
    {40, 20, 4, RGB(0, 0, 128), kMarkSide, kMark},
    {40, 20, 4, RGB(0, 128, 0), kMarkSide, kMark},
    {40, 20, 4, RGB(128, 0, 0), kMarkSide, kMark, RGB(128, 0, 0)},
};
const FramedPicture kStill = {40, 20, 4, RGB(0, 0, 128)};  // framed_40x20

constexpr wchar_t kAnimated = L'\u52A8';  // 动
constexpr wchar_t kStillChar = L'\u9759';  // 静

const PaneReader& Reader()
{
    static PaneReader reader;
    return reader;
}

// Asks on the dialog's thread whether the pane's frame timer is set, by
// killing it: the answer is true only for a timer that was running; and
// which window is under a point, as the system finds it for that thread's
// mouse (it asks only that thread's windows where they let the mouse through).
class TimerProbe {
public:
    TimerProbe()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"lumbek_timer_probe";
        RegisterClassW(&wc);
        m_hWnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~TimerProbe() { DestroyWindow(m_hWnd); }
    TimerProbe(const TimerProbe&) = delete;
    TimerProbe& operator=(const TimerProbe&) = delete;

    // Returns once the dialog's thread has taken every message posted to it
    // before this call (or after a few seconds): posted messages of one
    // thread are taken in order, whereas a sent message would be handled
    // before them. The driver thread may assert nothing itself (the test
    // framework is built without thread support), so it only waits.
    void WaitForPostedMessages() const
    {
        const unsigned nTicket = ++m_nPosted;
        PostMessageW(m_hWnd, kReached, nTicket, reinterpret_cast<LPARAM>(this));
        DialogDriver::WaitUntil([&] { return m_nReached.load() >= nTicket; });
    }

    HWND WindowAt(POINT ptScreen) const
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(m_hWnd, kWindowAt, 0, reinterpret_cast<LPARAM>(&ptScreen), SMTO_NORMAL, 2000, &result);
        return reinterpret_cast<HWND>(result);
    }

    bool WasRunning(HWND hPane) const
    {
        DWORD_PTR result = 0;
        SendMessageTimeoutW(m_hWnd, WM_APP, 0, reinterpret_cast<LPARAM>(hPane), SMTO_NORMAL, 2000, &result);
        return result != 0;
    }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_APP)
            return KillTimer(reinterpret_cast<HWND>(lParam), CPicturePane::kFrameTimer) ? 1 : 0;
        if (nMessage == kWindowAt)
            return reinterpret_cast<LRESULT>(WindowFromPoint(*reinterpret_cast<const POINT*>(lParam)));
        if (nMessage == kReached) {
            reinterpret_cast<const TimerProbe*>(lParam)->m_nReached.store(static_cast<unsigned>(wParam));
            return 0;
        }
        return DefWindowProcW(hWnd, nMessage, wParam, lParam);
    }
    static constexpr UINT kReached = WM_APP + 1;
    static constexpr UINT kWindowAt = WM_APP + 2;
    HWND m_hWnd = nullptr;
    mutable std::atomic<unsigned> m_nPosted{0};
    mutable std::atomic<unsigned> m_nReached{0};
};

// The paints one window receives, counted on its own thread in front of its
// procedure through the platform's subclass chain, and the union of the
// regions its WM_PAINTs were asked to paint.
struct PaintCounts {
    std::atomic<int> nPaints{0}, nErases{0}, nFramePaints{0};
    std::atomic<LONG> left{LONG_MAX}, top{LONG_MAX}, right{LONG_MIN}, bottom{LONG_MIN};

    RECT Painted() const { return {left.load(), top.load(), right.load(), bottom.load()}; }

    static LRESULT CALLBACK Count(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR nRef)
    {
        auto* p = reinterpret_cast<PaintCounts*>(nRef);
        RECT rc{};
        if (nMessage == WM_PAINT) {
            ++p->nPaints;
            if (GetUpdateRect(hWnd, &rc, FALSE)) {
                p->left = std::min(p->left.load(), rc.left);
                p->top = std::min(p->top.load(), rc.top);
                p->right = std::max(p->right.load(), rc.right);
                p->bottom = std::max(p->bottom.load(), rc.bottom);
            }
        } else if (nMessage == WM_ERASEBKGND) {
            ++p->nErases;
        } else if (nMessage == WM_NCPAINT) {
            ++p->nFramePaints;
        }
        return DefSubclassProc(hWnd, nMessage, wParam, lParam);
    }
};

// Subclasses a window of the dialog's thread from the driver thread: the
// platform lets only the window's own thread subclass it.
class PaintCounter {
public:
    PaintCounter()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"lumbek_paint_counter";
        RegisterClassW(&wc);
        m_hWnd = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~PaintCounter() { DestroyWindow(m_hWnd); }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    // True once counts is counting hTarget's paints; counts must outlive it.
    bool Watch(HWND hTarget, PaintCounts& counts) const
    {
        DWORD_PTR nResult = 0;
        SendMessageTimeoutW(m_hWnd, WM_APP, reinterpret_cast<WPARAM>(hTarget), reinterpret_cast<LPARAM>(&counts),
                            SMTO_NORMAL, 2000, &nResult);
        return nResult != 0;
    }
    void Unwatch(HWND hTarget) const
    {
        DWORD_PTR nResult = 0;
        SendMessageTimeoutW(m_hWnd, WM_APP + 1, reinterpret_cast<WPARAM>(hTarget), 0, SMTO_NORMAL, 2000, &nResult);
    }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_APP)
            return SetWindowSubclass(reinterpret_cast<HWND>(wParam), PaintCounts::Count, kId,
                                     static_cast<DWORD_PTR>(lParam));
        if (nMessage == WM_APP + 1)
            return RemoveWindowSubclass(reinterpret_cast<HWND>(wParam), PaintCounts::Count, kId);
        return DefWindowProcW(hWnd, nMessage, wParam, lParam);
    }
    static constexpr UINT_PTR kId = 0x5C0;
    HWND m_hWnd = nullptr;
};

const PaintCounter& Counter()
{
    static PaintCounter counter;
    return counter;
}

const TimerProbe& Timers()
{
    static TimerProbe probe;
    return probe;
}

// The system's setting for animations inside windows, for one test, not
// written to the user's profile.
class ClientAreaAnimation {
public:
    explicit ClientAreaAnimation(BOOL bOn)
    {
        SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &m_bWas, 0);
        SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(bOn)), 0);
    }
    ~ClientAreaAnimation()
    {
        SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(m_bWas)),
                              0);
    }
    ClientAreaAnimation(const ClientAreaAnimation&) = delete;
    ClientAreaAnimation& operator=(const ClientAreaAnimation&) = delete;

private:
    BOOL m_bWas = TRUE;
};

class AnimationPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Plugin().Query(), nullptr) << "lumbek.dll or its export is missing";
        Reader();  // all made on the main thread, which runs the dialog
        Timers();
        Counter();
        ASSERT_TRUE(test_support::BuildPictureLibrary(
            m_base.Plugin(LUMBEK_PICTURE_LIBRARY), {{kAnimated, L"animated_40x20"}, {kStillChar, L"framed_40x20"}}));
    }

    HostRun Run(HWND hHost, wchar_t ch, const std::function<void(DialogDriver&)>& script)
    {
        const std::wstring text(1, ch);
        return RunHostCall([&] { return Plugin().Query()(hHost, text.c_str(), "", m_base.Path().c_str()); },
                           script, 10000);
    }

    BaseFolder m_base;
};

// Waits until the pane shows the picture; the differences when it never did.
std::wstring WaitForPane(const DialogDriver& d, const FramedPicture& picture)
{
    HWND hPane = d.Item(IDC_PICTURE);
    std::wstring differences = L"pane not read";
    DialogDriver::WaitUntil([&] {
        const PaneImage seen = Reader().Read(hPane);
        differences = seen.pixels.empty() ? L"pane has no pixels" : Differences(seen, ExpectedPane(seen, &picture));
        return differences.empty();
    });
    return differences;
}

// The pane's frame timer's message, as the timer would deliver it.
void StepFrame(const DialogDriver& d)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutW(d.Item(IDC_PICTURE), WM_TIMER, CPicturePane::kFrameTimer, 0, SMTO_NORMAL, 2000, &result);
}

// A click in the middle of the pane, posted to the pane as the system
// delivers it: the pane takes its own clicks.
void ClickPane(const DialogDriver& d)
{
    HWND hPane = d.Item(IDC_PICTURE);
    RECT rc{};
    GetClientRect(hPane, &rc);
    const LPARAM at = MAKELPARAM(rc.right / 2, rc.bottom / 2);
    PostMessageW(hPane, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hPane, WM_LBUTTONUP, 0, at);
    // A click not taken in time shows in the script's next check.
    Timers().WaitForPostedMessages();
}

// What the script saw, in order, asserted on the main thread.
struct Seen {
    std::vector<std::pair<std::string, std::wstring>> panes;  // step, differences
    std::vector<std::pair<std::string, bool>> timers;        // step, a frame timer was running
    void Pane(const std::string& step, const DialogDriver& d, const FramedPicture& picture)
    {
        panes.emplace_back(step, WaitForPane(d, picture));
    }
    void Timer(const std::string& step, const DialogDriver& d)
    {
        timers.emplace_back(step, Timers().WasRunning(d.Item(IDC_PICTURE)));
    }
};

using Timings = std::vector<std::pair<std::string, bool>>;

// The run closed by itself, every pane showed what it must, and the frame
// timer ran exactly where the test expects.
void ExpectSeen(const HostRun& run, const Seen& seen, const Timings& timers)
{
    EXPECT_TRUE(RanAndClosed(run));
    for (const auto& [step, differences] : seen.panes)
        EXPECT_EQ(differences, L"") << step;
    EXPECT_EQ(seen.timers, timers);
}

// A person's click on the pane reaches the pane's own window, which the
// tests above post their clicks to: the window the system finds under the
// mouse there is the pane, not the dialog beneath it.
TEST_F(AnimationPaneTest, TheWindowUnderTheMouseOverThePaneIsThePane)
{
    HWND hPane = nullptr;
    HWND hDialog = nullptr;
    HWND hFound = nullptr;
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), kAnimated, [&](DialogDriver& d) {
        hDialog = d.Dialog();
        hPane = d.Item(IDC_PICTURE);
        RECT rc{};
        GetClientRect(hPane, &rc);
        POINT pt = {rc.right / 2, rc.bottom / 2};
        ClientToScreen(hPane, &pt);
        DialogDriver::WaitUntil([&] {
            hFound = Timers().WindowAt(pt);
            return hFound == hPane;
        });
        test_support::CloseWithEscape(d);
    });
    EXPECT_TRUE(RanAndClosed(run));
    EXPECT_NE(hPane, nullptr);
    EXPECT_EQ(hFound, hPane) << (hFound == hDialog ? "the dialog" : "another window");
}

TEST_F(AnimationPaneTest, FramesStepPauseResumeEndAndReplay)
{
    Seen seen;
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), kAnimated, [&](DialogDriver& d) {
        seen.Pane("opened", d, kFrames[0]);
        seen.Timer("opened", d);  // killed: the steps below set it again
        StepFrame(d);
        seen.Pane("second frame", d, kFrames[1]);
        ClickPane(d);
        seen.Timer("paused", d);
        StepFrame(d);
        seen.Pane("a timer message while paused", d, kFrames[1]);
        ClickPane(d);
        seen.Timer("resumed", d);
        StepFrame(d);
        seen.Pane("third frame", d, kFrames[2]);
        seen.Timer("after the last frame", d);
        StepFrame(d);
        seen.Pane("ended on the last frame", d, kFrames[2]);
        seen.Timer("ended", d);
        ClickPane(d);
        seen.Pane("a click after the end replays", d, kFrames[0]);
        StepFrame(d);
        seen.Pane("replayed to the second frame", d, kFrames[1]);
        d.PressKey(VK_RETURN);
        seen.Pane("Enter on the same character starts again", d, kFrames[0]);
        seen.Timer("playing again", d);
        test_support::CloseWithEscape(d);
    });
    ExpectSeen(run, seen,
               {{"opened", true},
                {"paused", false},
                {"resumed", true},
                {"after the last frame", true},
                {"ended", false},
                {"playing again", true}});
}

TEST_F(AnimationPaneTest, ANewLookupStartsItsPictureFromTheFirstFrame)
{
    Seen seen;
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), kAnimated, [&](DialogDriver& d) {
        StepFrame(d);
        seen.Pane("second frame", d, kFrames[1]);
        HWND hEdit = d.Item(IDC_CHAR);
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
        d.Type(std::wstring(1, kStillChar));
        DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == std::wstring(1, kStillChar); });
        d.PressKey(VK_RETURN);
        seen.Pane("a still picture", d, kStill);
        seen.Timer("a still picture", d);
        SendMessageW(hEdit, EM_SETSEL, 0, -1);
        d.Type(std::wstring(1, kAnimated));
        DialogDriver::WaitUntil([&] { return d.ItemText(IDC_CHAR) == std::wstring(1, kAnimated); });
        d.PressKey(VK_RETURN);
        seen.Pane("the animation again", d, kFrames[0]);
        test_support::CloseWithEscape(d);
    });
    ExpectSeen(run, seen, {{"a still picture", false}});
}

TEST_F(AnimationPaneTest, WithAnimationsOffTheLastFrameShowsAtOnceAndNoTimerRuns)
{
    const ClientAreaAnimation off(FALSE);
    Seen seen;
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), kAnimated, [&](DialogDriver& d) {
        seen.Pane("opened", d, kFrames[2]);
        seen.Timer("opened", d);
        ClickPane(d);
        seen.Pane("a click", d, kFrames[2]);
        seen.Timer("a click", d);
        test_support::CloseWithEscape(d);
    });
    ExpectSeen(run, seen, {{"opened", false}, {"a click", false}});
}

// A frame repaints the pane's inside and nothing else: no other control, not
// the dialog, not the pane's frame, nothing erased; the description keeps
// every pixel meanwhile.
TEST_F(AnimationPaneTest, AFrameRepaintsOnlyThePanesInside)
{
    const ClientAreaAnimation on(TRUE);
    constexpr int kItems[] = {0, IDC_DESCRIPTION, IDC_CHAR, IDOK, IDC_PICTURE};  // 0: the dialog
    PaintCounts counts[std::size(kItems)];
    bool bWatching = true;
    Seen seen;
    RECT rcInside{};
    std::wstring descriptionChange = L"not read";
    HostWindow host;
    const HostRun run = Run(host.Hwnd(), kAnimated, [&](DialogDriver& d) {
        seen.Pane("opened", d, kFrames[0]);
        test_support::WaitForPaints(d);
        GetClientRect(d.Item(IDC_PICTURE), &rcInside);
        InflateRect(&rcInside, -1, -1);
        for (size_t i = 0; i < std::size(kItems); ++i)
            bWatching = Counter().Watch(kItems[i] == 0 ? d.Dialog() : d.Item(kItems[i]), counts[i]) && bWatching;
        const PaneImage before = Reader().Read(d.Item(IDC_DESCRIPTION));
        StepFrame(d);
        seen.Pane("second frame", d, kFrames[1]);
        test_support::WaitForPaints(d);
        StepFrame(d);
        seen.Pane("third frame", d, kFrames[2]);
        test_support::WaitForPaints(d);
        const PaneImage after = Reader().Read(d.Item(IDC_DESCRIPTION));
        descriptionChange = before.pixels.empty() ? L"no pixels" : Differences(after, before);
        for (size_t i = 0; i < std::size(kItems); ++i)
            Counter().Unwatch(kItems[i] == 0 ? d.Dialog() : d.Item(kItems[i]));
        test_support::CloseWithEscape(d);
    });
    ExpectSeen(run, seen, {});
    EXPECT_TRUE(bWatching);
    EXPECT_EQ(descriptionChange, L"");
    for (size_t i = 0; i + 1 < std::size(kItems); ++i) {
        EXPECT_EQ(counts[i].nPaints.load(), 0) << "item " << kItems[i];
        EXPECT_EQ(counts[i].nErases.load(), 0) << "item " << kItems[i];
        EXPECT_EQ(counts[i].nFramePaints.load(), 0) << "item " << kItems[i];
    }
    const PaintCounts& pane = counts[std::size(kItems) - 1];
    EXPECT_EQ(pane.nPaints.load(), 2) << "one paint a frame";
    EXPECT_EQ(pane.nErases.load(), 0);
    EXPECT_EQ(pane.nFramePaints.load(), 0);
    RECT rcUnion{};
    const RECT rcPainted = pane.Painted();
    UnionRect(&rcUnion, &rcPainted, &rcInside);
    EXPECT_TRUE(EqualRect(&rcUnion, &rcInside)) << "painted " << rcPainted.left << "," << rcPainted.top << " to "
                                                 << rcPainted.right << "," << rcPainted.bottom;
}

// The setting changed while the dialog is open, and the system's message
// about it (sent by the test: a running Wine process does not see another
// process's change): turned off, the animation shows its last frame at once
// and its timer stops; turned on again, it plays from its first frame.
TEST_F(AnimationPaneTest, TheAnimationSettingIsFollowedWhileOpen)
{
    const ClientAreaAnimation on(TRUE);
    Seen seen;
    HostWindow host;
    auto setting = [](const DialogDriver& d, BOOL bOn) {
        SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(bOn)), 0);
        DWORD_PTR nResult = 0;
        SendMessageTimeoutW(d.Dialog(), WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, 0, SMTO_NORMAL, 2000,
                            &nResult);
    };
    const HostRun run = Run(host.Hwnd(), kAnimated, [&](DialogDriver& d) {
        seen.Pane("opened", d, kFrames[0]);
        setting(d, FALSE);
        seen.Pane("turned off", d, kFrames[2]);
        seen.Timer("turned off", d);
        ClickPane(d);
        seen.Pane("a click while off", d, kFrames[2]);
        setting(d, TRUE);
        seen.Pane("turned on", d, kFrames[0]);
        seen.Timer("turned on", d);
        test_support::CloseWithEscape(d);
    });
    ExpectSeen(run, seen, {{"turned off", false}, {"turned on", true}});
}

}  // namespace
