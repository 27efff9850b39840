// A new description from the host when no memory is left to show it.

#include <gtest/gtest.h>

#include <string>

#include "dialog/lookup_dialog.h"
#include "framework/module_state.h"
#include "res/resource.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/host_harness.h"

namespace {

// The dialog run on this thread as the export runs it, and worked from the
// driver's thread as a host works it.
TEST(HostText, TheSenderIsAnsweredOneEvenWhenNoMemoryIsLeft)
{
    test_support::HostWindow host;
    const std::wstring text(2000, L'x');
    DWORD_PTR nResult = 0;
    bool bAnswered = false;
    size_t nRefused = 0;
    std::wstring shown;
    const test_support::HostRun run = test_support::RunHostCall(
        [&] {
            AFX_MANAGE_STATE(AfxGetStaticModuleState());
            CCompose dialog;
            dialog.m_hHostWnd = host.Hwnd();
            dialog.m_strDescription = L"  before";
            dialog.DoModal();
            return 1;
        },
        [&](test_support::DialogDriver& driver) {
            {
                // Copying the text needs 4,002 bytes at least.
                test_support::FailingAllocations failing(4000);
                bAnswered = SendMessageTimeoutW(driver.Dialog(), WM_COMPOSE_QUERY, 0,
                                                reinterpret_cast<LPARAM>(text.c_str()), SMTO_NORMAL, 5000,
                                                &nResult) != 0;
                nRefused = test_support::FailingAllocations::Refused();
            }
            shown = driver.ItemText(IDC_DESCRIPTION);
            test_support::CloseWithEscape(driver);
        });
    ASSERT_TRUE(run.failure.empty()) << "run failed";
    ASSERT_TRUE(run.appeared && run.closed) << "appeared " << run.appeared << ", closed " << run.closed;
    ASSERT_TRUE(bAnswered) << "the dialog did not answer within 5 s";
    EXPECT_EQ(nResult, 1u);
    EXPECT_GE(nRefused, 1u) << "no allocation failed: the test proves nothing";
    EXPECT_EQ(shown, L"\n  before");
}

}  // namespace
