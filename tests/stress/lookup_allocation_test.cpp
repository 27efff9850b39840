// The real dialog, driven by a host, with one allocation of a lookup failing
// at a time: the first, the second, and so on until a lookup runs through
// without meeting the failing one. The program links the plug-in's code
// itself (app/, dialog/, res/), so that its operator new is this program's
// and the failures reach the dialog. Each failure ends the lookup where it
// happened and the dialog goes on; `query` returns only once the window is
// gone and the host's window is enabled again, nothing is left in the GDI
// table, and the next call works.

#define LUMBEK_DECLARE_QUERY
#include "lumbek.h"

#include <gtest/gtest.h>

#include <atomic>
#include <iostream>

#include "tests/stress/exhaustion_support.h"
#include "tests/support/failing_allocations.h"
#include "tests/support/free_slots.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"

namespace {

using test_support::DialogDriver;
using test_support::HostRun;

constexpr wchar_t kFirst[] = L"\u6C38";  // 永, framed_40x20 in the library
constexpr size_t kMostSteps = 400;

// columns: name, the character looked up, where its picture is
struct LookupRow {
    const char* name;
    wchar_t ch;
};
const LookupRow kLookups[] = {
    {"a_still_from_the_library", L'\u5B57'},     // 字, framed_30x12
    {"an_animation_from_the_library", L'\u52A8'},  // 动, animated_40x20
    {"a_picture_from_the_folder", L'\u53E3'},     // 口, compose\口.gif, framed_20x10
    {"no_picture_anywhere", L'\u4E00'},           // 一
};

// A host window whose procedure allocates nothing: the failures stay the
// dialog's. It counts the notifications and keeps the last character.
class QuietHost {
public:
    QuietHost()
    {
        WNDCLASSW cls{};
        cls.lpfnWndProc = &QuietHost::WindowProc;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.lpszClassName = L"lumbek.QuietHost";
        RegisterClassW(&cls);
        m_hWnd = CreateWindowExW(0, cls.lpszClassName, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 160, 120, 700, 500,
                                 nullptr, nullptr, cls.hInstance, nullptr);
        m_nError = m_hWnd == nullptr ? GetLastError() : 0;
        SetForegroundWindow(m_hWnd);
        SetActiveWindow(m_hWnd);
    }
    ~QuietHost() { DestroyWindow(m_hWnd); }
    QuietHost(const QuietHost&) = delete;
    QuietHost& operator=(const QuietHost&) = delete;
    HWND Hwnd() const { return m_hWnd; }
    // What the system said when it made no window.
    DWORD Error() const { return m_nError; }

    static std::atomic<int> s_nNotifications;
    static std::atomic<wchar_t> s_chLast;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_COMPOSE_QUERY) {
            const auto* pszChar = reinterpret_cast<const wchar_t*>(lParam);
            s_chLast = pszChar != nullptr ? pszChar[0] : L'\0';
            ++s_nNotifications;
            return 0;
        }
        return DefWindowProcW(hWnd, nMessage, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    DWORD m_nError = 0;
};

std::atomic<int> QuietHost::s_nNotifications{0};
std::atomic<wchar_t> QuietHost::s_chLast{L'\0'};

// Until the dialog's thread is back in its loop, all that was posted before handled.
void WaitForTheDialog(const DialogDriver& driver)
{
    DWORD_PTR nResult = 0;
    SendMessageTimeoutW(driver.Dialog(), WM_NULL, 0, 0, SMTO_NORMAL, 3000, &nResult);
}

// Looks up ch as a person does: typed behind the edit box's text, Enter.
// True when the host was told of ch.
bool LookUp(const DialogDriver& driver, wchar_t ch)
{
    const int nBefore = QuietHost::s_nNotifications;
    const std::wstring strBefore = driver.ItemText(IDC_CHAR);
    driver.PressKey(VK_END);  // behind the text, whatever was selected
    driver.Type(std::wstring(1, ch));
    if (!DialogDriver::WaitUntil([&] { return driver.ItemText(IDC_CHAR).size() > strBefore.size(); }))
        return false;
    driver.PressKey(VK_RETURN);
    return DialogDriver::WaitUntil([&] { return QuietHost::s_nNotifications > nBefore && QuietHost::s_chLast == ch; });
}

struct Step {
    bool bRefused = false;       // the failing allocation was reached
    size_t nCounted = 0;         // allocations the dialog's thread asked for
    bool bUsable = false;        // a lookup after the failure reached the host
    bool bClosedByItself = false;  // the failure closed the dialog
};

class AllocationFailureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test_support::BuildPictureLibrary(
            m_base.Plugin(LUMBEK_PICTURE_LIBRARY),
            {{kFirst[0], L"framed_40x20"}, {L'\u5B57', L"framed_30x12"}, {L'\u52A8', L"animated_40x20"}}));
        ASSERT_TRUE(m_base.AddFolderPicture(L"\u53E3.gif", L"framed_20x10"));
        ASSERT_NE(m_host.Hwnd(), nullptr) << "no host window: error " << m_host.Error();
    }

    // One call, opened for the first character, with allocation nNth of a
    // lookup of ch failing (0: none); then a lookup of the first character
    // tells whether the dialog goes on.
    Step RunCall(wchar_t ch, size_t nNth)
    {
        Step step;
        const wchar_t szChar[] = {ch, L'\0'};
        std::atomic<HWND> hSeen{nullptr};
        ::testing::AssertionResult gone = ::testing::AssertionFailure();
        const HostRun run = test_support::RunHostCall(
            [&] {
                const int nResult = query(m_host.Hwnd(), kFirst, "abc", m_base.Path().c_str());
                gone = stress::DialogGoneAndOwnerBack(hSeen, m_host.Hwnd());
                return nResult;
            },
            [&](DialogDriver& driver) {
                hSeen = driver.Dialog();
                test_support::PaintNow(driver);
                driver.Type(szChar);  // replaces the selected first character
                DialogDriver::WaitUntil([&] { return driver.ItemText(IDC_CHAR) == szChar; });
                const int nBefore = QuietHost::s_nNotifications;
                {
                    const test_support::FailingNthAllocation failing(
                        GetWindowThreadProcessId(driver.Dialog(), nullptr), nNth != 0 ? nNth : ~size_t{0});
                    driver.PressKey(VK_RETURN);
                    DialogDriver::WaitUntil([&] {
                        return test_support::FailingNthAllocation::Refused() ||
                               QuietHost::s_nNotifications > nBefore || !driver.IsOpen();
                    });
                    WaitForTheDialog(driver);
                    step.bRefused = test_support::FailingNthAllocation::Refused();
                    step.nCounted = test_support::FailingNthAllocation::Counted();
                }
                step.bClosedByItself = !driver.IsOpen();
                if (!step.bClosedByItself)
                    step.bUsable = LookUp(driver, kFirst[0]);
                driver.PressKey(VK_ESCAPE);
                DialogDriver::WaitUntil([&] { return !driver.IsOpen(); });
            },
            10000);
        EXPECT_TRUE(step.bClosedByItself ? run.failure.empty() && run.result == 1 : test_support::RanAndClosed(run));
        EXPECT_TRUE(gone);
        return step;
    }

    // Fails each allocation of a lookup of ch in turn; how many it has.
    size_t FailEachAllocation(wchar_t ch)
    {
        const Step usual = RunCall(ch, 0);  // pays the platform's one-time costs
        EXPECT_FALSE(usual.bRefused);
        EXPECT_TRUE(usual.bUsable);

        size_t nSteps = 0;
        for (size_t nNth = 1; nNth <= kMostSteps; ++nNth) {
            SCOPED_TRACE(::testing::Message() << "allocation " << nNth << " fails");
            const int nSlotsBefore = test_support::FreeGdiSlots();
            const Step step = RunCall(ch, nNth);
            EXPECT_EQ(test_support::FreeGdiSlots(), nSlotsBefore) << "GDI objects left behind";
            if (!step.bRefused) {
                // The lookup ran through: it has nNth - 1 allocations.
                EXPECT_TRUE(step.bUsable);
                break;
            }
            nSteps = nNth;
            // The lookup ends where it failed; the dialog goes on. (An
            // exception that left the dialog's procedure would end the modal
            // run through the system's frames instead.)
            EXPECT_FALSE(step.bClosedByItself) << "the failure ended the dialog";
            EXPECT_TRUE(step.bUsable) << "the dialog does not go on";
            if (::testing::Test::HasFailure())
                break;
        }
        EXPECT_LT(nSteps, kMostSteps) << "the lookup never ran through";

        const Step after = RunCall(ch, 0);
        EXPECT_TRUE(after.bUsable) << "the next call does not work";
        return nSteps;
    }

    // One call with allocation nNth of the host's thread failing, counted
    // from the call until the dialog shows: the texts' preparation and the
    // dialog's opening, its first lookup included.
    Step RunOpening(size_t nNth, bool* pbAppeared)
    {
        Step step;
        std::atomic<HWND> hSeen{nullptr};
        ::testing::AssertionResult gone = ::testing::AssertionSuccess();
        const HostRun run = test_support::RunHostCall(
            [&] {
                const test_support::FailingNthAllocation failing(GetCurrentThreadId(), nNth);
                const int nResult = query(m_host.Hwnd(), kFirst, "abc", m_base.Path().c_str());
                step.bRefused = test_support::FailingNthAllocation::Refused();
                // A call that ended before its dialog showed has none to look for.
                if (hSeen != nullptr)
                    gone = stress::DialogGoneAndOwnerBack(hSeen, m_host.Hwnd());
                else if (!IsWindowEnabled(m_host.Hwnd()))
                    gone = ::testing::AssertionFailure() << "the owner stays disabled";
                return nResult;
            },
            [&](DialogDriver& driver) {
                test_support::FailingNthAllocation::Stop();
                hSeen = driver.Dialog();
                step.nCounted = test_support::FailingNthAllocation::Counted();
                // A half-made dialog closes at once; one whose opening took
                // the failure in its stride (a read that does without) stays.
                if (test_support::FailingNthAllocation::Refused()) {
                    step.bClosedByItself = DialogDriver::WaitUntil([&] { return !driver.IsOpen(); });
                    if (step.bClosedByItself)
                        return;
                }
                test_support::PaintNow(driver);
                step.bUsable = LookUp(driver, kFirst[0]);
                driver.PressKey(VK_ESCAPE);
                DialogDriver::WaitUntil([&] { return !driver.IsOpen(); });
            },
            10000);
        *pbAppeared = run.appeared;
        EXPECT_TRUE(run.failure.empty()) << ::testing::PrintToString(run.failure);
        EXPECT_EQ(run.result, 1);
        EXPECT_TRUE(gone);
        return step;
    }

    test_support::BaseFolder m_base;
    QuietHost m_host;
};

// Out of memory while `query` prepares its texts, the call ends before any
// dialog and returns 1; once the dialog is being made, a failure in its
// opening closes it again at once, as a cancel would (it may show for a
// moment), and the call returns 1. A failure that the opening does without
// (the library's headers read with a non-throwing new: then folder mode)
// leaves the dialog open and working.
TEST_F(AllocationFailureTest, EachStepOfTheOpeningMayFailAndTheCallEndsCleanly)
{
    bool bAppeared = false;
    ASSERT_FALSE(RunOpening(0, &bAppeared).bRefused);  // pays the platform's one-time costs
    size_t nSteps = 0;
    size_t nWithoutDialog = 0;
    for (size_t nNth = 1; nNth <= kMostSteps; ++nNth) {
        SCOPED_TRACE(::testing::Message() << "allocation " << nNth << " of the opening fails");
        const int nSlotsBefore = test_support::FreeGdiSlots();
        const Step step = RunOpening(nNth, &bAppeared);
        EXPECT_EQ(test_support::FreeGdiSlots(), nSlotsBefore) << "GDI objects left behind";
        if (!step.bRefused) {
            EXPECT_TRUE(bAppeared && step.bUsable);
            break;
        }
        nSteps = nNth;
        if (!bAppeared)
            ++nWithoutDialog;
        else
            EXPECT_TRUE(step.bClosedByItself || step.bUsable) << "the dialog neither closes nor goes on";
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_GE(nSteps, 1u) << "no allocation of the opening failed: the test proves nothing";
    EXPECT_LT(nSteps, kMostSteps) << "the opening never ran through";
    std::cout << "opening: each of " << nSteps << " allocations failed in turn, " << nWithoutDialog
              << " of them before the dialog showed\n";
}

TEST_F(AllocationFailureTest, EachStepOfALookupMayFailAndTheDialogGoesOn)
{
    for (const LookupRow& row : kLookups) {
        SCOPED_TRACE(row.name);
        const size_t nSteps = FailEachAllocation(row.ch);
        EXPECT_GE(nSteps, 1u) << "no allocation of the lookup failed: the test proves nothing";
        std::cout << "lookup of " << row.name << ": each of " << nSteps << " allocations failed in turn\n";
    }
}

}  // namespace
