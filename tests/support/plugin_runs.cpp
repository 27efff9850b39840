#include "tests/stress/plugin_runs.h"

#include "res/resource.h"

namespace stress {

const test_support::PluginModule& Plugin()
{
    static test_support::PluginModule plugin;
    return plugin;
}

void PaintNow(const test_support::DialogDriver& driver)
{
    RedrawWindow(driver.Dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

COLORREF PaneCentre(const test_support::DialogDriver& driver)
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

}  // namespace stress
