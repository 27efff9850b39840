#include "tools/demo_host/auto_driver.h"

#include <vector>

#include "tools/demo_host/plugin_interface.h"

namespace {

constexpr DWORD kOpenTimeoutMs = 30000;
constexpr DWORD kStepTimeoutMs = 15000;
constexpr DWORD kPollMs = 20;
// Paints reach the X server a little after the window has validated itself.
constexpr DWORD kSettleMs = 300;

// Messages to windows of the dialog's thread, which may be busy: never wait
// for ever.
LRESULT SendWithTimeout(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, bool* pOk = nullptr)
{
    DWORD_PTR result = 0;
    const bool ok = SendMessageTimeoutW(hWnd, message, wParam, lParam, SMTO_NORMAL, kStepTimeoutMs, &result) != 0;
    if (pOk != nullptr)
        *pOk = ok;
    return static_cast<LRESULT>(result);
}

std::wstring WindowText(HWND hWnd)
{
    const LRESULT length = SendWithTimeout(hWnd, WM_GETTEXTLENGTH, 0, 0);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1);
    const LRESULT n = SendWithTimeout(hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    return std::wstring(buffer.data(), static_cast<size_t>(n));
}

struct DialogSearch {
    DWORD processId;
    HWND hFound;
};

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<DialogSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    wchar_t caption[64] = L"";
    if (processId == pSearch->processId && IsWindowVisible(hWnd) &&
        InternalGetWindowText(hWnd, caption, 64) > 0 && wcscmp(caption, kDialogCaption) == 0) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindInvalidChild(HWND hChild, LPARAM lParam)
{
    if (GetUpdateRect(hChild, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

bool HasUpdateRegion(HWND hDialog)
{
    bool invalid = GetUpdateRect(hDialog, nullptr, FALSE) != FALSE;
    if (!invalid)
        EnumChildWindows(hDialog, FindInvalidChild, reinterpret_cast<LPARAM>(&invalid));
    return invalid;
}

}  // namespace

AutoDriver::AutoDriver(const HostWindow& host, ProgressLog& log, std::wstring lookupText, DWORD holdMs)
    : m_host(host), m_log(log), m_lookupText(std::move(lookupText)), m_holdMs(holdMs)
{
}

AutoDriver::~AutoDriver()
{
    if (m_hThread != nullptr)
        CloseHandle(m_hThread);
}

bool AutoDriver::Start()
{
    m_hThread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    return m_hThread != nullptr;
}

int AutoDriver::Finish()
{
    if (m_hThread == nullptr)
        return 1;
    if (WaitForSingleObject(m_hThread, kStepTimeoutMs) != WAIT_OBJECT_0)
        return 1;
    DWORD code = 1;
    GetExitCodeThread(m_hThread, &code);
    return static_cast<int>(code);
}

DWORD WINAPI AutoDriver::ThreadProc(void* pParam)
{
    return static_cast<DWORD>(static_cast<AutoDriver*>(pParam)->Run());
}

bool AutoDriver::Fail(const std::wstring& what)
{
    m_log.Write(L"failed: " + what);
    return false;
}

int AutoDriver::Run()
{
    const HWND hDialog = WaitForDialog();
    if (hDialog == nullptr) {
        Fail(L"the dialog did not open");
        return 1;
    }
    m_log.Write(L"dialog open");
    const HWND hEdit = GetDlgItem(hDialog, IDC_CHAR);
    const HWND hDescription = GetDlgItem(hDialog, IDC_DESCRIPTION);

    bool ok = WaitUntilPainted(hDialog);
    if (ok) {
        LogShown(1, hDialog);
        Sleep(m_holdMs);

        // The whole edit text is selected on opening: typing replaces it.
        ResetEvent(m_host.AnsweredEvent());
        Type(hEdit, m_lookupText);
        PressKey(hEdit, VK_RETURN);
        ok = WaitForSingleObject(m_host.AnsweredEvent(), kStepTimeoutMs) == WAIT_OBJECT_0 ||
             Fail(L"no lookup was reported to the host");
    }
    if (ok) {
        const std::wstring expected = L"\n" + m_host.LastAnswer();
        ok = (WaitUntilPainted(hDialog) || Fail(L"the dialog did not repaint after the lookup")) &&
             (WindowText(hDescription) == expected ||
              Fail(L"the dialog does not show the host's answer: \"" + Escaped(WindowText(hDescription)) + L"\""));
    }
    if (ok) {
        m_log.Write(L"description replaced");
        LogShown(2, hDialog);
        Sleep(m_holdMs);
    }

    PressKey(hEdit, VK_ESCAPE);
    if (WaitForSingleObject(m_host.QueryReturnedEvent(), kStepTimeoutMs) != WAIT_OBJECT_0) {
        Fail(L"the dialog did not close on Escape");
        PostMessageW(hDialog, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(m_host.QueryReturnedEvent(), kStepTimeoutMs) != WAIT_OBJECT_0) {
            m_log.Write(L"giving up");
            ExitProcess(3);
        }
        return 1;
    }
    m_log.Write(L"dialog closed");
    return ok ? 0 : 1;
}

HWND AutoDriver::WaitForDialog()
{
    DialogSearch search{GetCurrentProcessId(), nullptr};
    const HANDLE hReturned = m_host.QueryReturnedEvent();
    for (DWORD waited = 0; waited < kOpenTimeoutMs; waited += kPollMs) {
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.hFound != nullptr)
            return search.hFound;
        // query returned without showing a dialog.
        if (WaitForSingleObject(hReturned, kPollMs) == WAIT_OBJECT_0)
            return nullptr;
    }
    return nullptr;
}

bool AutoDriver::WaitUntilPainted(HWND hDialog)
{
    // A sent message is handled only when the dialog's thread is back in its
    // message loop: what was queued before it has been dispatched, and
    // paints come when nothing else is queued.
    bool ok = false;
    SendWithTimeout(hDialog, WM_NULL, 0, 0, &ok);
    if (!ok)
        return false;
    int nClean = 0;
    for (DWORD waited = 0; waited < kStepTimeoutMs; waited += kPollMs) {
        nClean = HasUpdateRegion(hDialog) ? 0 : nClean + 1;
        if (nClean == 3) {
            Sleep(kSettleMs);
            return true;
        }
        Sleep(kPollMs);
    }
    return false;
}

void AutoDriver::LogShown(int nStep, HWND hDialog)
{
    m_log.Write(L"shown " + std::to_wstring(nStep) + L" char \"" + Escaped(WindowText(GetDlgItem(hDialog, IDC_CHAR))) +
                L"\" description \"" + Escaped(WindowText(GetDlgItem(hDialog, IDC_DESCRIPTION))) + L"\"");
}

void AutoDriver::Type(HWND hEdit, const std::wstring& text)
{
    for (const wchar_t ch : text)
        PostMessageW(hEdit, WM_CHAR, ch, 1);
}

void AutoDriver::PressKey(HWND hEdit, UINT vk)
{
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(hEdit, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(hEdit, WM_KEYUP, vk, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}
