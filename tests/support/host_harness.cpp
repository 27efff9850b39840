#include "tests/support/host_harness.h"

#include <cstdio>

#include "lumbek.h"
#include "tests/support/paths.h"

namespace test_support {
namespace {

constexpr wchar_t kHostClass[] = L"lumbek-test-host";
constexpr wchar_t kDialogClass[] = L"#32770";
constexpr UINT kSendTimeoutMs = 2000;

// Sends with a bounded wait; 0 when the window did not answer in time.
LRESULT SendBounded(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR nResult = 0;
    // A timeout and a true answer of 0 look alike to the callers, which read both as empty.
    if (!::SendMessageTimeoutW(hWnd, nMessage, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &nResult))
        return 0;
    return static_cast<LRESULT>(nResult);
}

[[noreturn]] void FailHard(const char* pszWhat)
{
    std::fprintf(stderr, "host harness: %s; ending the test program\n", pszWhat);
    // TerminateProcess does not flush C streams, so the message has to be pushed out first.
    std::fflush(stderr);
    ::TerminateProcess(::GetCurrentProcess(), 3);
    // TerminateProcess is not declared as never returning; the loop keeps the noreturn promise.
    for (;;)
        ::Sleep(INFINITE);
}

struct DialogSearch {
    HWND hFound = nullptr;
};

BOOL CALLBACK FindShownDialog(HWND hWnd, LPARAM lParam)
{
    // Sixteen units are enough for the comparison: a longer class name is cut to 15 characters and
    // cannot equal the six of #32770.
    wchar_t szClass[16] = {};
    ::GetClassNameW(hWnd, szClass, 16);
    if (std::wstring(szClass) != kDialogClass || !::IsWindowVisible(hWnd))
        return TRUE;
    // GetWindowTextW of another thread's window would wait on that thread
    // without a bound.
    wchar_t szCaption[32] = {};
    SendBounded(hWnd, WM_GETTEXT, 32, reinterpret_cast<LPARAM>(szCaption));
    if (std::wstring(szCaption) != kDialogCaption)
        return TRUE;
    reinterpret_cast<DialogSearch*>(lParam)->hFound = hWnd;
    // FALSE ends the enumeration at the first match; each TRUE above moves on to the next window.
    return FALSE;
}

// Lives on the stack of RunHostCall, which waits for the driver thread before returning, so the
// pointers stay valid for the driver. nTimeoutMs applies to each wait separately: with 5000, a
// dialog may take 5 s to appear, 5 s to close after the script and 5 s more after the close box.
struct RunShared {
    DWORD nMainThread;
    HANDLE hReturned;
    const std::function<void(DialogDriver&)>* pScript;
    DWORD nTimeoutMs;
    HostRun* pRun;
};

bool HasReturned(const RunShared& shared, DWORD nWaitMs)
{
    return ::WaitForSingleObject(shared.hReturned, nWaitMs) == WAIT_OBJECT_0;
}

DWORD WINAPI DriveDialog(void* pParameter)
{
    RunShared& shared = *static_cast<RunShared*>(pParameter);
    HostRun& run = *shared.pRun;

    const ULONGLONG nDeadline = ::GetTickCount64() + shared.nTimeoutMs;
    DialogSearch search;
    while (search.hFound == nullptr && ::GetTickCount64() < nDeadline) {
        ::EnumThreadWindows(shared.nMainThread, &FindShownDialog, reinterpret_cast<LPARAM>(&search));
        // The 2 ms wait is also the polling interval. A call that returns without a dialog is a
        // valid outcome, so failure stays empty here.
        if (search.hFound == nullptr && HasReturned(shared, 2))
            return 0;  // the call ended without showing a dialog
    }
    if (search.hFound == nullptr) {
        run.failure = L"the dialog did not appear";
        if (!HasReturned(shared, shared.nTimeoutMs))
            FailHard("the call neither showed a dialog nor returned");
        return 0;
    }

    run.appeared = true;
    run.hDialog = search.hFound;
    DialogDriver driver(search.hFound, shared.nMainThread);
    try {
        (*shared.pScript)(driver);
    } catch (...) {
        // An exception leaving a thread procedure would end the program. It is noted instead, and
        // the dialog is still waited for and closed below.
        run.failure = L"the script threw";
    }
    if (HasReturned(shared, shared.nTimeoutMs)) {
        run.closed = true;
        return 0;
    }
    // A script that threw keeps its own message, which tells more than the dialog left open after
    // it.
    if (run.failure.empty())
        run.failure = L"the dialog stayed open after the script";
    driver.PressCloseBox();
    if (!HasReturned(shared, shared.nTimeoutMs))
        FailHard("the dialog could not be closed");
    return 0;
}

}  // namespace

PluginModule::PluginModule(const std::wstring& fileName)
{
    m_hModule = ::LoadLibraryW((ProgramFolder() + L"\\" + fileName).c_str());
    if (m_hModule != nullptr)
        m_pQuery = lumbek_find_query(m_hModule);
}

PluginModule::~PluginModule()
{
    // A pointer taken from Query may lead to unmapped code after this, so the module must outlive
    // its use.
    if (m_hModule != nullptr)
        ::FreeLibrary(m_hModule);
}

HostWindow::HostWindow(const RECT& rcWindow)
{
    // A function-local static registers the class once per process; registering the same name
    // again for a later HostWindow would fail.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &HostWindow::WindowProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kHostClass;
        return ::RegisterClassW(&wc);
    }();
    (void)atom;
    m_hWnd = ::CreateWindowExW(0, kHostClass, L"lumbek test host", WS_OVERLAPPEDWINDOW, rcWindow.left, rcWindow.top,
                               rcWindow.right - rcWindow.left, rcWindow.bottom - rcWindow.top, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), this);
    ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    ::UpdateWindow(m_hWnd);
}

HostWindow::~HostWindow()
{
    // DestroyWindow works only on the thread that created the window, so the object must be
    // destroyed on the thread that made it.
    if (m_hWnd != nullptr)
        ::DestroyWindow(m_hWnd);
}

std::vector<HostNotification> HostWindow::Notifications() const
{
    Locked lock(m_lock);
    return m_notifications;
}

std::vector<LRESULT> HostWindow::AnswerResults() const
{
    Locked lock(m_lock);
    return m_answerResults;
}

void HostWindow::AnswerWith(const wchar_t* pszText)
{
    Locked lock(m_lock);
    m_answer = pszText != nullptr ? Answer::Text : Answer::Null;
    m_answerText = pszText != nullptr ? pszText : L"";
}

void HostWindow::StopAnswering()
{
    Locked lock(m_lock);
    m_answer = Answer::None;
}

void HostWindow::OnComposeQuery(HWND hDialog, const wchar_t* pszText)
{
    Answer answer = Answer::None;
    std::wstring answerText;
    {
        Locked lock(m_lock);
        m_notifications.push_back(HostNotification{hDialog, pszText != nullptr ? pszText : L""});
        answer = m_answer;
        answerText = m_answerText;
    }
    if (answer == Answer::None)
        return;
    // From inside the handling, as a host that answers at once would.
    const LPARAM lText = answer == Answer::Text ? reinterpret_cast<LPARAM>(answerText.c_str()) : 0;
    const LRESULT nResult = ::SendMessageW(hDialog, WM_COMPOSE_QUERY, 0, lText);
    Locked lock(m_lock);
    m_answerResults.push_back(nResult);
}

LRESULT CALLBACK HostWindow::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_NCCREATE) {
        auto* pCreate = reinterpret_cast<CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreate->lpCreateParams));
    }
    // Windows sends WM_GETMINMAXINFO before WM_NCCREATE, when no pointer is stored yet; such early
    // messages fall through to the default procedure.
    auto* pHost = reinterpret_cast<HostWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (pHost != nullptr && nMessage == WM_COMPOSE_QUERY) {
        pHost->OnComposeQuery(reinterpret_cast<HWND>(wParam), reinterpret_cast<const wchar_t*>(lParam));
        return 0;
    }
    if (nMessage == WM_NCDESTROY)
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
}

std::wstring DialogDriver::Text(HWND hWnd) const
{
    const LRESULT nLength = SendBounded(hWnd, WM_GETTEXTLENGTH, 0, 0);
    // One unit more for the terminator: a length of 5 needs a buffer of 6, and WM_GETTEXT then
    // reports 5 copied. If the length request times out, the buffer holds one unit and the text
    // comes out empty.
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1);
    const LRESULT nCopied =
        SendBounded(hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return std::wstring(buffer.data(), static_cast<size_t>(nCopied));
}

std::wstring DialogDriver::ClassName(HWND hWnd) const
{
    wchar_t szClass[64] = {};
    ::GetClassNameW(hWnd, szClass, 64);
    return szClass;
}

HFONT DialogDriver::FontHandle(HWND hWnd) const
{
    return reinterpret_cast<HFONT>(SendBounded(hWnd, WM_GETFONT, 0, 0));
}

LOGFONTW DialogDriver::Font(HWND hWnd) const
{
    LOGFONTW font{};
    if (HFONT hFont = FontHandle(hWnd))
        ::GetObjectW(hFont, sizeof(font), &font);
    return font;
}

HWND DialogDriver::Focus() const
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // GetFocus would answer for the driver thread's own queue; this call reads the focus of the
    // dialog's thread.
    if (!::GetGUIThreadInfo(m_nDialogThread, &info))
        return nullptr;
    return info.hwndFocus;
}

std::pair<DWORD, DWORD> DialogDriver::Selection(int nId) const
{
    // The preset values tell a control that never answered from one whose selection is 0, 0.
    DWORD nStart = 0xFFFFFFFF;
    DWORD nEnd = 0xFFFFFFFF;
    SendBounded(Item(nId), EM_GETSEL, reinterpret_cast<WPARAM>(&nStart), reinterpret_cast<LPARAM>(&nEnd));
    return {nStart, nEnd};
}

RECT DialogDriver::DialogUnits(int nLeft, int nTop, int nRight, int nBottom) const
{
    RECT rc = {nLeft, nTop, nRight, nBottom};
    if (!::MapDialogRect(m_hDialog, &rc))
        ::SetRectEmpty(&rc);
    return rc;
}

RECT DialogDriver::ItemRect(int nId) const
{
    // A RECT is laid out as two POINTs, so mapping two points converts both corners from screen to
    // client coordinates.
    RECT rc{};
    ::GetWindowRect(Item(nId), &rc);
    ::MapWindowPoints(HWND_DESKTOP, m_hDialog, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

HWND DialogDriver::PostTarget() const
{
    HWND hFocus = Focus();
    return hFocus != nullptr ? hFocus : m_hDialog;
}

void DialogDriver::PressKey(UINT nVirtualKey) const
{
    // The target is read once, so that key down and key up reach the same window even if the focus
    // moves between them.
    HWND hTarget = PostTarget();
    // The low word of lParam is the repeat count and the scan code starts at bit 16: scan code 1
    // gives 0x00010001 for the press. The release also sets bits 30 and 31, key previously down
    // and key going up, giving 0xC0010001.
    const UINT nScan = ::MapVirtualKeyW(nVirtualKey, MAPVK_VK_TO_VSC);
    ::PostMessageW(hTarget, WM_KEYDOWN, nVirtualKey, static_cast<LPARAM>(1 | (nScan << 16)));
    ::PostMessageW(hTarget, WM_KEYUP, nVirtualKey, static_cast<LPARAM>(1 | (nScan << 16) | 0xC0000000u));
}

void DialogDriver::Type(const std::wstring& text) const
{
    HWND hTarget = PostTarget();
    for (wchar_t ch : text)
        ::PostMessageW(hTarget, WM_CHAR, static_cast<WPARAM>(ch), 1);
}

void DialogDriver::PressCloseBox() const
{
    ::PostMessageW(m_hDialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

bool DialogDriver::WaitUntil(const std::function<bool()>& condition, DWORD nTimeoutMs)
{
    const ULONGLONG nDeadline = ::GetTickCount64() + nTimeoutMs;
    for (;;) {
        // Tested before the deadline is looked at, so the condition is tried at least once, even
        // with a timeout of 0.
        if (condition())
            return true;
        if (::GetTickCount64() >= nDeadline)
            return false;
        ::Sleep(2);
    }
}

HostRun RunHostCall(const std::function<int()>& call, const std::function<void(DialogDriver&)>& script,
                    DWORD nTimeoutMs)
{
    HostRun run;
    RunShared shared{::GetCurrentThreadId(), ::CreateEventW(nullptr, TRUE, FALSE, nullptr), &script, nTimeoutMs,
                     &run};
    HANDLE hDriver = ::CreateThread(nullptr, 0, &DriveDialog, &shared, 0, nullptr);
    if (hDriver == nullptr)
        FailHard("no driver thread");

    // Must run on this thread, because the driver searches only the windows of the thread id
    // stored in shared.
    run.result = call();
    ::SetEvent(shared.hReturned);
    // The driver may still read windows of this thread: keep answering.
    while (::MsgWaitForMultipleObjects(1, &hDriver, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        // The wait wakes only for input that is new since the queue was last checked, so the queue
        // is emptied before waiting again.
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    ::CloseHandle(hDriver);
    ::CloseHandle(shared.hReturned);
    return run;
}

void CloseWithEscape(DialogDriver& driver)
{
    driver.PressKey(VK_ESCAPE);
}

}  // namespace test_support
