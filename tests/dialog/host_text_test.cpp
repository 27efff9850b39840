// A new description from the host when no memory is left to show it.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/compose_probe.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/host_harness.h"

namespace {

TEST(HostText, TheSenderIsAnsweredOneEvenWhenNoMemoryIsLeft)
{
    test_support::HostWindow host;
    test_support::ComposeProbe dialog;
    dialog.m_hHostWnd = host.Hwnd();
    dialog.m_strDescription = L"  before";
    const std::wstring text(2000, L'x');
    LRESULT nResult = 0;
    size_t nRefused = 0;
    std::wstring shown;
    dialog.m_inspect = [&](test_support::ComposeProbe& d) {
        {
            // Copying the text needs 4,002 bytes at least.
            test_support::FailingAllocations failing(4000);
            // SendMessageW comes back only once the dialog has handled the message, so the count
            // read next covers the whole handling, and text outlives the pointer passed to it.
            nResult = SendMessageW(d.m_hWnd, WM_COMPOSE_QUERY, 0, reinterpret_cast<LPARAM>(text.c_str()));
            nRefused = test_support::FailingAllocations::Refused();
        }
        // Read back after the inner block has ended. A buffer of 64 is enough: the old text fits,
        // and the 2,000 x's, cut to 63, would still compare unequal.
        wchar_t szShown[64] = {};
        GetDlgItemTextW(d.m_hWnd, IDC_DESCRIPTION, szShown, 64);
        shown = szShown;
    };
    dialog.Run();
    EXPECT_EQ(nResult, 1);
    EXPECT_GE(nRefused, 1u) << "no allocation failed: the test proves nothing";
    EXPECT_EQ(shown, L"\n  before");
}

}  // namespace
