// A host that loads the plug-in, opens its dialog once and unloads it again,
// over and over in one process, as hosts that load plug-ins for each use do.
// Whatever a load takes from the process must come back at its unload: the
// process's holdings after the last cycle are those after the first round
// of four. The count is the CI's; a run by hand may ask for another:
//
//   LUMBEK_UNLOAD_CYCLES=5000 tests/wine/run.sh bin/unload_tests.exe
//
// Each cycle is a real one: the library is mapped and run from its entry
// point, the dialog is made from its template and shown, its picture comes
// from a picture library and is painted, a second character is looked up
// with Enter and message 1257 goes to the host and back, and the dialog is
// closed with a posted Escape, as a person closes it. The host works the
// dialog from its own window procedure, each step when the dialog's modal
// loop tells the owner that it has nothing left to do (WM_ENTERIDLE): no
// thread polls for it, so a cycle costs what the dialog costs. Half of the
// cycles run the dialog on a thread of their own whose host's handler of
// message 1257 throws, so that the runtime's state for exceptions and for
// other threads is taken and must be given back too.

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/stress/process_readings.h"
#include "tests/support/host_harness.h"
#include "tests/support/paths.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/plugin_runs.h"
#include "lumbek.h"

namespace {

using stress::Readings;
using test_support::DialogDriver;

constexpr char kDescription[] = "\xD3\xC0";  // "永"
constexpr UINT_PTR kSafetyTimer = 23;
constexpr UINT kSafetyTimeoutMs = 10000;
constexpr wchar_t kDescriptionShown[] = L"\n  \u6C38";
constexpr wchar_t kAnswer[] = L"\u4E2D: the host's answer";
constexpr COLORREF kFirstColour = RGB(0, 0, 128);     // 永: framed_40x20's inside
constexpr COLORREF kLookedUpColour = RGB(0, 128, 0);  // 中: framed_30x12's inside

int Cycles()
{
    return stress::CountFromEnvironment(L"LUMBEK_UNLOAD_CYCLES", 2000);
}

// What one cycle saw.
struct CycleSeen {
    bool hostActive = false;           // the host's window was the thread's active window
    int result = 0;
    bool appeared = false;             // the dialog, with its caption, went idle
    COLORREF opened = CLR_INVALID;     // the pane's middle once it was painted
    std::wstring notified;             // the characters of message 1257
    COLORREF looked = CLR_INVALID;     // the pane's middle after the lookup and a repaint
    std::wstring description;          // the description then
    bool timedOut = false;             // the safety timer had to close it
    bool unloaded = false;             // no module of the plug-in's name after FreeLibrary
    bool ownerEnabled = false;         // the host's window was enabled again
};

// The host: a plain top-level window, the thread's active window and so the
// dialog's owner, whose procedure works the dialog from the owner's side of
// the modal loop. At the dialog's first idle with nothing left to paint it
// reads the pane and looks up 中 (types it, posts Enter); it answers the
// notification with a description of its own, or throws from its handler
// (which the plug-in must stop); at the next idle it has the dialog
// repainted, then reads the pane and the description and posts Escape.
class LoopHost {
public:
    LoopHost()
    {
        static const ATOM atom = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = &LoopHost::WindowProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = L"lumbek-unloading-host";
            return RegisterClassW(&wc);
        }();
        (void)atom;
        m_hWnd = CreateWindowExW(0, L"lumbek-unloading-host", L"lumbek unloading host", WS_OVERLAPPEDWINDOW, 160, 120,
                                 700, 500, nullptr, nullptr, GetModuleHandleW(nullptr), this);
        ShowWindow(m_hWnd, SW_SHOW);
        SetForegroundWindow(m_hWnd);
        SetActiveWindow(m_hWnd);
        UpdateWindow(m_hWnd);
    }
    ~LoopHost() { DestroyWindow(m_hWnd); }
    LoopHost(const LoopHost&) = delete;
    LoopHost& operator=(const LoopHost&) = delete;

    HWND Hwnd() const { return m_hWnd; }

    // One use of the loaded plug-in: query, look up, close. The host's
    // handler throws when asked.
    void Use(LUMBEK_QUERY_PROC pQuery, const std::wstring& basePath, bool bThrowFromHandler, CycleSeen* pSeen)
    {
        pSeen->hostActive = MakeActive();
        m_pSeen = pSeen;
        m_stage = Stage::Opened;
        m_bThrowFromHandler = bThrowFromHandler;
        SetTimer(m_hWnd, kSafetyTimer, kSafetyTimeoutMs, nullptr);
        pSeen->result = pQuery(m_hWnd, L"\u6C38", kDescription, basePath.c_str());
        KillTimer(m_hWnd, kSafetyTimer);
        pSeen->ownerEnabled = IsWindowEnabled(m_hWnd) != FALSE;
        m_pSeen = nullptr;
    }

private:
    enum class Stage { Opened, LookingUp, Repainting, Closing };

    // The dialog's owner is the thread's active window. Another thread's
    // window that was in front takes the activation with it when it goes,
    // and the system gives it back to this one in its own time.
    bool MakeActive()
    {
        const ULONGLONG nDeadline = GetTickCount64() + 2000;
        for (;;) {
            SetForegroundWindow(m_hWnd);
            SetActiveWindow(m_hWnd);
            if (GetActiveWindow() == m_hWnd)
                return true;
            if (GetTickCount64() >= nDeadline)
                return false;
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            Sleep(2);
        }
    }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
    {
        if (nMessage == WM_NCCREATE) {
            auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
        }
        auto* pHost = reinterpret_cast<LoopHost*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
        if (pHost == nullptr || pHost->m_pSeen == nullptr)
            return DefWindowProcW(hWnd, nMessage, wParam, lParam);
        switch (nMessage) {
        case WM_ENTERIDLE:
            if (wParam == MSGF_DIALOGBOX)
                pHost->OnIdle(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_COMPOSE_QUERY:
            pHost->OnNotification(reinterpret_cast<HWND>(wParam), reinterpret_cast<const wchar_t*>(lParam));
            return 0;
        case WM_TIMER:
            if (wParam == kSafetyTimer) {
                // A dialog that never got this far: closed through its close box.
                KillTimer(hWnd, kSafetyTimer);
                pHost->m_pSeen->timedOut = true;
                EnumThreadWindows(GetCurrentThreadId(), &CloseDialog, 0);
                return 0;
            }
            break;
        default:
            break;
        }
        return DefWindowProcW(hWnd, nMessage, wParam, lParam);
    }

    void OnIdle(HWND hDialog)
    {
        DialogDriver driver(hDialog, GetCurrentThreadId());
        if (m_stage == Stage::Closing || driver.Text(hDialog) != kDialogCaption)
            return;
        m_pSeen->appeared = true;
        // An idle that comes before a paint: wait for the next.
        if (GetUpdateRect(hDialog, nullptr, FALSE) || GetUpdateRect(driver.Item(IDC_PICTURE), nullptr, FALSE))
            return;
        switch (m_stage) {
        case Stage::Opened:
            m_pSeen->opened = test_support::PaneCentre(driver);
            SetWindowTextW(driver.Item(IDC_CHAR), L"\u4E2D");
            driver.PressKey(VK_RETURN);
            m_stage = Stage::LookingUp;
            break;
        case Stage::LookingUp:
            // The lookup asks for its own repaint, unless the host's
            // exception cut it short: a repaint for both.
            if (m_pSeen->notified.empty())
                return;
            RedrawWindow(hDialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            m_stage = Stage::Repainting;
            break;
        case Stage::Repainting:
            m_pSeen->looked = test_support::PaneCentre(driver);
            m_pSeen->description = driver.ItemText(IDC_DESCRIPTION);
            test_support::CloseWithEscape(driver);
            m_stage = Stage::Closing;
            break;
        case Stage::Closing:
            break;
        }
    }

    void OnNotification(HWND hDialog, const wchar_t* pszText)
    {
        m_pSeen->notified += pszText != nullptr ? pszText : L"(null)";
        if (m_bThrowFromHandler)
            throw std::runtime_error("the host's own failure");
        SendMessageW(hDialog, WM_COMPOSE_QUERY, 0, reinterpret_cast<LPARAM>(kAnswer));
    }

    static BOOL CALLBACK CloseDialog(HWND hWnd, LPARAM)
    {
        wchar_t szClass[16] = {};
        GetClassNameW(hWnd, szClass, 16);
        if (std::wstring(szClass) == L"#32770")
            PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return TRUE;
    }

    HWND m_hWnd = nullptr;
    CycleSeen* m_pSeen = nullptr;
    Stage m_stage = Stage::Opened;
    bool m_bThrowFromHandler = false;
};

// Where a cycle uses the plug-in that the test's thread has loaded.
enum class UsedOn {
    ThisThread,           // the host answers its notification
    ThreadEndingFirst,    // another thread, whose host throws; it ends before the unload
    ThreadOutlivingIt,    // another thread, whose host throws; it ends after the unload
};

// Waits for an object while the thread's windows go on receiving messages:
// another thread's dialog and windows talk to this thread's (activation).
void WaitAnswering(HANDLE hObject)
{
    while (MsgWaitForMultipleObjects(1, &hObject, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

struct OtherThreadUse {
    LUMBEK_QUERY_PROC pQuery;
    const std::wstring* pBasePath;
    CycleSeen* pSeen;
    HANDLE hUsed;    // set once the use is over
    HANDLE hMayEnd;  // null, or what the thread waits for before it ends
};

DWORD WINAPI UseOnOtherThread(void* pParameter)
{
    auto& use = *static_cast<OtherThreadUse*>(pParameter);
    {
        LoopHost host;
        host.Use(use.pQuery, *use.pBasePath, true, use.pSeen);
    }
    SetEvent(use.hUsed);
    if (use.hMayEnd != nullptr)
        WaitForSingleObject(use.hMayEnd, INFINITE);
    return 0;
}

// Load, use, unload. A host that runs its dialogs on other threads than the
// one that loads the plug-in has them throw: Wine counts how deep window
// procedures are nested on each thread, and an exception unwound through
// SendMessageW skips the count's decrement, so after about 64 of them no
// window procedure of the thread is called any more. A fresh thread each
// time keeps the host's own threads whole.
CycleSeen RunCycle(LoopHost& host, const std::wstring& pluginPath, const std::wstring& basePath, UsedOn usedOn)
{
    CycleSeen seen;
    HMODULE hPlugin = LoadLibraryW(pluginPath.c_str());
    if (hPlugin == nullptr)
        return seen;
    LUMBEK_QUERY_PROC pQuery = lumbek_find_query(hPlugin);
    if (pQuery != nullptr && usedOn == UsedOn::ThisThread) {
        host.Use(pQuery, basePath, false, &seen);
    } else if (pQuery != nullptr) {
        OtherThreadUse use{pQuery, &basePath, &seen, CreateEventW(nullptr, TRUE, FALSE, nullptr),
                           usedOn == UsedOn::ThreadOutlivingIt ? CreateEventW(nullptr, TRUE, FALSE, nullptr) : nullptr};
        HANDLE hThread = CreateThread(nullptr, 0, &UseOnOtherThread, &use, 0, nullptr);
        if (hThread != nullptr) {
            WaitAnswering(usedOn == UsedOn::ThreadEndingFirst ? hThread : use.hUsed);
            if (usedOn == UsedOn::ThreadOutlivingIt) {
                FreeLibrary(hPlugin);
                hPlugin = nullptr;
                SetEvent(use.hMayEnd);
                WaitAnswering(hThread);
            }
            CloseHandle(hThread);
        }
        CloseHandle(use.hUsed);
        if (use.hMayEnd != nullptr)
            CloseHandle(use.hMayEnd);
    }
    if (hPlugin != nullptr)
        FreeLibrary(hPlugin);
    seen.unloaded = GetModuleHandleW(LUMBEK_PLUGIN_FILE) == nullptr;
    return seen;
}

::testing::AssertionResult WentAsAPersonSeesIt(const CycleSeen& seen, bool bThrown)
{
    const std::wstring description = bThrown ? kDescriptionShown : std::wstring(L"\n") + kAnswer;
    if (seen.hostActive && seen.result == 1 && seen.appeared && !seen.timedOut && seen.unloaded && seen.ownerEnabled &&
        seen.opened == kFirstColour && seen.notified == L"\u4E2D" && seen.looked == kLookedUpColour &&
        seen.description == description)
        return ::testing::AssertionSuccess();
    char szLine[280];
    std::snprintf(szLine, sizeof(szLine),
                  "host active %d, result %d, appeared %d, opened 0x%06lX, %zu units notified, looked up 0x%06lX, "
                  "description as expected %d, timed out %d, unloaded %d, owner enabled %d",
                  seen.hostActive, seen.result, seen.appeared, static_cast<unsigned long>(seen.opened),
                  seen.notified.size(), static_cast<unsigned long>(seen.looked), seen.description == description,
                  seen.timedOut, seen.unloaded, seen.ownerEnabled);
    return ::testing::AssertionFailure() << szLine << "; description " << ::testing::PrintToString(seen.description);
}

TEST(Unload, LoadingUsingAndUnloadingLeavesNothingBehind)
{
    test_support::BaseFolder base;
    ASSERT_TRUE(test_support::BuildPictureLibrary(base.Plugin(LUMBEK_PICTURE_LIBRARY),
                                                  {{L'\u6C38', L"framed_40x20"}, {L'\u4E2D', L"framed_30x12"}}));
    const std::wstring pluginPath = test_support::ProgramFolder() + L"\\" LUMBEK_PLUGIN_FILE;
    ASSERT_EQ(GetModuleHandleW(LUMBEK_PLUGIN_FILE), nullptr) << "the plug-in is loaded before the first cycle";
    LoopHost host;

    // The first four cycles, one of each kind, fill the platform's own
    // caches (fonts, classes, the loader's, the host's runtime's): what they
    // leave is the platform's, once.
    // columns: where each cycle of four uses the plug-in
    const UsedOn kRound[] = {UsedOn::ThisThread, UsedOn::ThreadEndingFirst, UsedOn::ThisThread,
                             UsedOn::ThreadOutlivingIt};
    for (const UsedOn usedOn : kRound) {
        const bool bThrow = usedOn != UsedOn::ThisThread;
        ASSERT_TRUE(WentAsAPersonSeesIt(RunCycle(host, pluginPath, base.Path(), usedOn), bThrow)) << "first cycles";
    }
    const Readings before = stress::TakeReadings();

    // In every other cycle the host's handler throws, on a thread of its
    // own: the plug-in's runtime then keeps exception state for that thread,
    // which the thread's end or the unload must give back.
    const int nCycles = Cycles();
    const ULONGLONG nStart = GetTickCount64();
    for (int i = 0; i < nCycles; ++i) {
        const UsedOn usedOn = kRound[i % std::size(kRound)];
        const bool bThrow = usedOn != UsedOn::ThisThread;
        const CycleSeen seen = RunCycle(host, pluginPath, base.Path(), usedOn);
        ASSERT_TRUE(WentAsAPersonSeesIt(seen, bThrow)) << "cycle " << i + 1 << " of " << nCycles;
        if ((i + 1) % 500 == 0) {
            // A host that dies on the way says how far it got.
            std::printf("[ progress ] %d cycles\n", i + 1);
            std::fflush(stdout);
        }
    }
    const ULONGLONG nElapsedMs = GetTickCount64() - nStart;
    const Readings after = stress::TakeReadings();

    // A cycle that keeps anything at all keeps it nCycles times: every count
    // must stay where it was, give or take what the platform makes for
    // itself now and then, and all memory together may differ by 64 KiB
    // (32 bytes a cycle).
    stress::Bounds bounds;
    bounds.gdiObjects = 2;
    bounds.userObjects = 4;
    bounds.kernelHandles = 2;
    bounds.systemHandles = 2;
    bounds.tlsSlots = 0;
    bounds.threads = 0;
    bounds.movableBlocks = 2;
    bounds.imageBytes = 0;
    bounds.mappedBytes = 0;
    bounds.privateBytes = 64 * 1024;
    bounds.committedBytes = 64 * 1024;
    bounds.heapBusyBytes = 64 * 1024;
    const ::testing::AssertionResult grown = stress::GrewWithinBounds(before, after, bounds);
    std::printf("[ figures  ] %d cycles of load, query, lookup, close, unload after the first four, half of "
                "them on a thread of their own with an exception from the host's handler, %.1f ms a cycle:%s\n",
                nCycles,
                static_cast<double>(nElapsedMs) / nCycles, grown.message());
    std::fflush(stdout);
    EXPECT_TRUE(grown);
}

// A process that has no TLS index left for the plug-in (it needs two while
// it is loaded): the load fails, the host goes on, and the failed load
// keeps none of what it took; once indexes are free again the plug-in loads.
TEST(Unload, ALoadThatFindsNoTlsIndexFailsAndKeepsNothing)
{
    const std::wstring pluginPath = test_support::ProgramFolder() + L"\\" LUMBEK_PLUGIN_FILE;
    ASSERT_EQ(GetModuleHandleW(LUMBEK_PLUGIN_FILE), nullptr);
    // columns: the indexes left for the load
    for (const long long nLeft : {0LL, 1LL}) {
        SCOPED_TRACE(nLeft);
        std::vector<DWORD> taken;
        for (DWORD nIndex = TlsAlloc(); nIndex != TLS_OUT_OF_INDEXES; nIndex = TlsAlloc())
            taken.push_back(nIndex);
        ASSERT_GE(taken.size(), 2u);
        for (long long i = 0; i < nLeft; ++i) {
            TlsFree(taken.back());
            taken.pop_back();
        }
        HMODULE hPlugin = LoadLibraryW(pluginPath.c_str());
        const bool bMapped = GetModuleHandleW(LUMBEK_PLUGIN_FILE) != nullptr;
        const long long nFreeAfter = stress::FreeTlsIndexes();
        for (const DWORD nIndex : taken)
            TlsFree(nIndex);
        if (hPlugin != nullptr)
            FreeLibrary(hPlugin);
        EXPECT_EQ(hPlugin, nullptr) << "the plug-in loaded without its indexes";
        EXPECT_FALSE(bMapped) << "the failed load left the plug-in mapped";
        EXPECT_EQ(nFreeAfter, nLeft) << "the failed load kept a TLS index";

        hPlugin = LoadLibraryW(pluginPath.c_str());
        EXPECT_NE(hPlugin, nullptr) << "no load once indexes were free again";
        EXPECT_NE(hPlugin != nullptr ? lumbek_find_query(hPlugin) : nullptr, nullptr);
        if (hPlugin != nullptr)
            FreeLibrary(hPlugin);
    }
}

}  // namespace
