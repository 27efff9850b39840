#include "tests/support/plugin_runs.h"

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
    RedrawWindow(driver.Dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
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

bool IsHatch(COLORREF colour)
{
    return colour == RGB(255, 255, 255) || colour == RGB(240, 240, 240);
}

}  // namespace test_support
