// The picture pane's rectangle, which later lookups invalidate, is recorded
// by every paint, also one that cannot make the DCs it draws with.

#include <gtest/gtest.h>

#include <vector>

#include "pictures/pane_size.h"
#include "tests/support/compose_probe.h"
#include "tests/support/host_harness.h"

namespace {

TEST(PanePainting, APaintWithoutItsDCsStillRecordsThePaneRectangle)
{
    test_support::HostWindow host;
    test_support::ComposeProbe dialog;
    dialog.m_hHostWnd = host.Hwnd();
    RECT rcRecorded{};
    RECT rcPane{};
    bool bDCsFailed = false;
    dialog.m_inspect = [&](test_support::ComposeProbe& d) {
        ::GetClientRect(d.m_stPicture.GetSafeHwnd(), &rcPane);
        // Every GDI slot taken: no DC and no bitmap can be made.
        std::vector<HBITMAP> hogs;
        while (HBITMAP hHog = CreateBitmap(1, 1, 1, 1, nullptr))
            hogs.push_back(hHog);
        HDC hProbe = CreateCompatibleDC(nullptr);
        bDCsFailed = hProbe == nullptr;
        if (hProbe != nullptr)
            DeleteDC(hProbe);
        InvalidateRect(d.m_hWnd, nullptr, FALSE);
        SendMessageW(d.m_hWnd, WM_PAINT, 0, 0);
        for (HBITMAP hHog : hogs)
            DeleteObject(hHog);
        rcRecorded = d.m_rcPicture;
    };
    dialog.Run();
    EXPECT_TRUE(bDCsFailed) << "a DC could still be made: the test proves nothing";
    EXPECT_GT(rcPane.right, 0);
    EXPECT_EQ(rcRecorded.left, 0);
    EXPECT_EQ(rcRecorded.top, 0);
    EXPECT_EQ(rcRecorded.right, rcPane.right);
    EXPECT_EQ(rcRecorded.bottom, rcPane.bottom);
}

// What the tools warn about as cut off is the pane's own picture area, one
// pixel inside its client area on each side (the painter's frame line).
TEST(PanePainting, ThePictureAreaAt96DpiIsTheOneTheToolsName)
{
    test_support::HostWindow host;
    test_support::ComposeProbe dialog;
    dialog.m_hHostWnd = host.Hwnd();
    int nDpi = 0;
    RECT rcPane{};
    dialog.m_inspect = [&](test_support::ComposeProbe& d) {
        HDC hScreen = GetDC(nullptr);
        nDpi = GetDeviceCaps(hScreen, LOGPIXELSY);
        ReleaseDC(nullptr, hScreen);
        ::GetClientRect(d.m_stPicture.GetSafeHwnd(), &rcPane);
    };
    dialog.Run();
    ASSERT_EQ(nDpi, 96) << "the prefix is not at 96 DPI: the test proves nothing";
    EXPECT_EQ(rcPane.right - 2, static_cast<LONG>(pictures::kPanePictureWidth));
    EXPECT_EQ(rcPane.bottom - 2, static_cast<LONG>(pictures::kPanePictureHeight));
}

}  // namespace
