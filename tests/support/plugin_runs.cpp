#include "tests/support/plugin_runs.h"

#include "dialog/lookup_dialog.h"

#include "res/resource.h"

namespace test_support {

const PluginModule& Plugin()
{
    static PluginModule plugin;
    return plugin;
}

::testing::AssertionResult RanAndClosed(const HostRun& run)
{
    if (!run.failure.empty())
        return ::testing::AssertionFailure() << "run failed: " << ::testing::PrintToString(run.failure);
    if (!run.appeared || !run.closed)
        return ::testing::AssertionFailure() << "appeared " << run.appeared << ", closed " << run.closed;
    if (run.result != 1)
        return ::testing::AssertionFailure() << "query returned " << run.result;
    return ::testing::AssertionSuccess();
}

void PaintNow(const DialogDriver& driver)
{
    // Only invalidated from here: the dialog's own loop paints, as it paints
    // for a person. A paint forced from this thread would reach the dialog
    // as a sent message, whose faults the system may swallow.
    RedrawWindow(driver.Dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    WaitForPaints(driver);
}

namespace {

// Whether the window or any shown window inside it is still to be painted.
bool AnyUpdateRegion(HWND hWnd)
{
    if (GetUpdateRect(hWnd, nullptr, FALSE))
        return true;
    bool bFound = false;
    EnumChildWindows(
        hWnd,
        [](HWND hChild, LPARAM lParam) -> BOOL {
            if (!IsWindowVisible(hChild) || !GetUpdateRect(hChild, nullptr, FALSE))
                return TRUE;
            *reinterpret_cast<bool*>(lParam) = true;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&bFound));
    return bFound;
}

}  // namespace

void WaitForPaints(const DialogDriver& driver)
{
    HWND hDialog = driver.Dialog();
    // Every control, not the pane alone: the message below is answered
    // before the paints still due, and a control painting meanwhile holds
    // GDI objects that a reading on this thread would count.
    DialogDriver::WaitUntil([&] { return !IsWindow(hDialog) || !AnyUpdateRegion(hDialog); });
    // A paint validates at its start: a message that does nothing, answered
    // once the dialog's thread is back in its loop, tells that it is done.
    DWORD_PTR nResult = 0;
    SendMessageTimeoutW(hDialog, WM_NULL, 0, 0, SMTO_NORMAL, 3000, &nResult);
}

COLORREF PaneCentre(const DialogDriver& driver)
{
    HWND hPane = driver.Item(IDC_PICTURE);
    RECT rc{};
    GetClientRect(hPane, &rc);
    HDC hDC = GetDC(hPane);
    const COLORREF colour = GetPixel(hDC, rc.right / 2, rc.bottom / 2);
    ReleaseDC(hPane, hDC);
    return colour;
}

bool ShowsNoPicture(COLORREF colour)
{
    return colour == RGB(255, 255, 255) || colour == RGB(240, 240, 240) || colour == kStandInColour;
}

}  // namespace test_support
