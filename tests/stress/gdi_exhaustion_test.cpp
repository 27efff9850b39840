// The real dialog with the process's GDI table full but for 0 to 5 slots:
// paints (the pane's own and the dialog's) and a lookup run out of GDI objects, then Escape closes the
// dialog. The dialog must go on and close cleanly, `query` return only
// once its window is gone and the host's window is enabled again, nothing
// be left in the GDI table, and the next call work as usual.

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>

#include "tests/stress/exhaustion_support.h"
#include "tests/support/free_slots.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"
#include "lumbek.h"

namespace {

using test_support::DialogDriver;
using test_support::HostRun;
using test_support::HostWindow;

constexpr wchar_t kFirst[] = L"\u6C38";   // 永, framed_40x20: navy inside
constexpr wchar_t kSecond[] = L"\u5B57";  // 字, framed_30x12: green inside
constexpr COLORREF kFirstInner = RGB(0, 0, 128);

// Has the pane alone painted by the dialog's loop, which dispatches its
// WM_PAINT straight to the pane's procedure, not from inside the dialog's.
void PaintPaneAlone(const DialogDriver& driver)
{
    HWND hPane = driver.Item(IDC_PICTURE);
    RedrawWindow(hPane, nullptr, nullptr, RDW_INVALIDATE);
    DialogDriver::WaitUntil([&] { return !IsWindow(hPane) || !GetUpdateRect(hPane, nullptr, FALSE); });
    DWORD_PTR nResult = 0;
    SendMessageTimeoutW(driver.Dialog(), WM_NULL, 0, 0, SMTO_NORMAL, 3000, &nResult);
}

// What the dialog did while the table was full, for the log.
struct Seen {
    bool bPaintEnded = false;  // the paint's update regions were emptied
    bool bNotified = false;    // the lookup reached the host
    bool bClosed = false;      // Escape closed the dialog
};

TEST(GdiExhaustion, TheDialogGoesOnAndClosesCleanlyWithNoSlotsLeft)
{
    ASSERT_NE(test_support::Plugin().Query(), nullptr);
    test_support::BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY),
                                                  {{kFirst[0], L"framed_40x20"}, {kSecond[0], L"framed_30x12"}}));
    HostWindow host;

    // The picture as it shows with every slot free: the run after each case.
    const auto runAsUsual = [&](COLORREF* pCentre) {
        std::atomic<HWND> hSeen{nullptr};
        ::testing::AssertionResult gone = ::testing::AssertionFailure();
        const HostRun run = test_support::RunHostCall(
            [&] {
                const int nResult = test_support::Plugin().Query()(host.Hwnd(), kFirst, "abc", base.Path().c_str());
                gone = stress::DialogGoneAndOwnerBack(hSeen, host.Hwnd());
                return nResult;
            },
            [&](DialogDriver& driver) {
                hSeen = driver.Dialog();
                test_support::PaintNow(driver);
                *pCentre = test_support::PaneCentre(driver);
                driver.PressKey(VK_ESCAPE);
            });
        EXPECT_TRUE(test_support::RanAndClosed(run));
        EXPECT_TRUE(gone);
    };
    COLORREF centre = CLR_INVALID;
    runAsUsual(&centre);  // pays the platform's one-time costs
    ASSERT_EQ(centre, kFirstInner);

    for (int nFree = 0; nFree <= 5; ++nFree) {
        SCOPED_TRACE(::testing::Message() << nFree << " free GDI slots");
        const int nSlotsBefore = test_support::FreeGdiSlots();
        const size_t nNotificationsBefore = host.Notifications().size();
        std::atomic<HWND> hSeen{nullptr};
        ::testing::AssertionResult gone = ::testing::AssertionFailure();
        Seen seen;
        size_t nFilled = 0;
        const HostRun run = test_support::RunHostCall(
            [&] {
                const int nResult = test_support::Plugin().Query()(host.Hwnd(), kFirst, "abc", base.Path().c_str());
                gone = stress::DialogGoneAndOwnerBack(hSeen, host.Hwnd());
                return nResult;
            },
            [&](DialogDriver& driver) {
                hSeen = driver.Dialog();
                test_support::PaintNow(driver);
                stress::GdiTableFill fill(nFree);
                nFilled = fill.Filled();
                // A paint of the pane alone and one of the whole dialog,
                // then a lookup and its paint.
                PaintPaneAlone(driver);
                test_support::PaintNow(driver);
                seen.bPaintEnded = !GetUpdateRect(driver.Dialog(), nullptr, FALSE) &&
                                   !GetUpdateRect(driver.Item(IDC_PICTURE), nullptr, FALSE);
                driver.Type(kSecond);
                driver.PressKey(VK_RETURN);
                seen.bNotified =
                    DialogDriver::WaitUntil([&] { return host.Notifications().size() > nNotificationsBefore; });
                test_support::PaintNow(driver);
                driver.PressKey(VK_ESCAPE);
                seen.bClosed = DialogDriver::WaitUntil([&] { return !driver.IsOpen(); });
                fill.Release();
            },
            20000);
        std::cout << nFree << " free GDI slots (" << nFilled << " filled): paint ended " << seen.bPaintEnded
                  << ", lookup reached the host " << seen.bNotified << ", Escape closed " << seen.bClosed << "\n";
        EXPECT_GT(nFilled, 60000u) << "the table was not filled";
        EXPECT_TRUE(test_support::RanAndClosed(run));
        EXPECT_TRUE(gone);
        EXPECT_TRUE(seen.bNotified) << "the dialog did not go on after the paint";
        EXPECT_TRUE(seen.bClosed);
        EXPECT_EQ(test_support::FreeGdiSlots(), nSlotsBefore) << "GDI objects left behind";
        centre = CLR_INVALID;
        runAsUsual(&centre);
        EXPECT_EQ(centre, kFirstInner) << "the next call does not show its picture";
    }
}

}  // namespace
