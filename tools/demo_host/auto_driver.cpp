#include "tools/demo_host/auto_driver.h"

#include <algorithm>
#include <vector>

#include "framework/exceptions.h"
#include "tools/demo_host/dialog_parts.h"
#include "tools/demo_host/window_driving.h"

namespace {

constexpr DWORD kOpenTimeoutMs = 30000;
constexpr DWORD kStepTimeoutMs = 15000;
constexpr DWORD kPollMs = 20;
// Paints reach the X server a little after the window has validated itself.
constexpr DWORD kSettleMs = 300;

BOOL CALLBACK FindInvalidChild(HWND hChild, LPARAM lParam)
{
    if (GetUpdateRect(hChild, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

// Asks the children too, since a child's pending paint does not show in the parent's own update
// rectangle. FALSE in GetUpdateRect means no background is erased, so looking changes nothing.
bool HasUpdateRegion(HWND hDialog)
{
    bool invalid = GetUpdateRect(hDialog, nullptr, FALSE) != FALSE;
    if (!invalid)
        EnumChildWindows(hDialog, FindInvalidChild, reinterpret_cast<LPARAM>(&invalid));
    return invalid;
}

}  // namespace

AutoDriver::AutoDriver(const HostWindow& host, ProgressLog& log, std::wstring lookupText, DWORD holdMs,
                       std::wstring keys)
    : m_host(host), m_log(log), m_lookupText(std::move(lookupText)), m_holdMs(holdMs), m_keys(std::move(keys))
{
}

namespace {

struct NamedKey {
    const wchar_t* pszName;
    UINT vk;
    bool bControl;
};

// columns: name, key, with Ctrl
constexpr NamedKey kNamedKeys[] = {
    {L"next", VK_NEXT, false}, {L"previous", VK_PRIOR, false}, {L"pause", VK_PAUSE, false},
    {L"radical", 'R', true},   {L"grid", 'G', true},
};

const NamedKey* FindKey(const std::wstring& name)
{
    for (const NamedKey& key : kNamedKeys) {
        if (name == key.pszName)
            return &key;
    }
    return nullptr;
}

// The names of a comma-separated list, empty ones left out.
std::vector<std::wstring> Names(const std::wstring& list)
{
    std::vector<std::wstring> names;
    size_t nStart = 0;
    while (nStart <= list.size()) {
        const size_t nComma = std::min(list.find(L',', nStart), list.size());
        if (nComma > nStart)
            names.push_back(list.substr(nStart, nComma - nStart));
        nStart = nComma + 1;
    }
    return names;
}

}  // namespace

bool AutoDriver::KnowsKeys(const std::wstring& keys)
{
    for (const std::wstring& name : Names(keys)) {
        if (FindKey(name) == nullptr)
            return false;
    }
    return true;
}

void AutoDriver::PressKeys(HWND hEdit, int* pnRadical, int* pnGrid) const
{
    for (const std::wstring& name : Names(m_keys)) {
        const NamedKey* pKey = FindKey(name);
        if (pKey == nullptr)
            continue;
        PressKeyInEdit(hEdit, pKey->vk, pKey->bControl);
        *pnRadical += pKey->vk == 'R' ? 1 : 0;
        *pnGrid += pKey->vk == 'G' ? 1 : 0;
        m_log.Write(L"pressed " + name);
    }
}

bool AutoDriver::Start()
{
    m_thread.Reset(CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr));
    return m_thread.IsValid();
}

// Gives 1 when no thread was started or it is still running after the limit, otherwise Run's
// result, passed on as the thread's exit code.
int AutoDriver::Finish()
{
    if (!m_thread.IsValid())
        return 1;
    if (WaitForSingleObject(m_thread.Get(), kStepTimeoutMs) != WAIT_OBJECT_0)
        return 1;
    DWORD code = 1;
    GetExitCodeThread(m_thread.Get(), &code);
    return static_cast<int>(code);
}

DWORD WINAPI AutoDriver::ThreadProc(void* pParam)
{
    // A run that ran out of memory failed; its exception ends here.
    DWORD nCode = 1;
    AfxCallGuarded([&] { nCode = static_cast<DWORD>(static_cast<AutoDriver*>(pParam)->Run()); });
    return nCode;
}

// Returns false so that it can end an || chain: the step stays failed and its reason is logged.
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
    int nRadical = 0;
    int nGrid = 0;
    if (ok && !m_keys.empty()) {
        PressKeys(hEdit, &nRadical, &nGrid);
        ok = WaitUntilPainted(hDialog) || Fail(L"the dialog did not repaint after the keys");
    }
    if (ok) {
        LogShown(1, hDialog);
        Sleep(m_holdMs);

        // The whole edit text is selected on opening: typing replaces it.
        ResetEvent(m_host.AnsweredEvent());
        TypeText(hEdit, m_lookupText);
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

    // The settings as they were: the radical's colour toggles, the grid
    // goes round three choices.
    if (nRadical % 2 != 0)
        PressKeyInEdit(hEdit, 'R', true);
    for (int i = nGrid % 3; i != 0 && i < 3; ++i)
        PressKeyInEdit(hEdit, 'G', true);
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
    const HANDLE hReturned = m_host.QueryReturnedEvent();
    // The wait on the event is also the pause between looks: 30000 / 20 allows 1500 of them.
    for (DWORD waited = 0; waited < kOpenTimeoutMs; waited += kPollMs) {
        if (HWND hDialog = FindProcessWindow(GetCurrentProcessId(), kDialogCaption))
            return hDialog;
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
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(hDialog, WM_NULL, 0, 0, SMTO_NORMAL, kStepTimeoutMs, &result))
        return false;
    // Three clean looks in a row are needed, and a pending paint sets the count back to 0: clean,
    // pending, clean, clean, clean passes on the fifth look.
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
