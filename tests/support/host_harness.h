#pragma once
// A host as the plug-in meets it. The test's main thread owns a top-level
// host window and calls `query` there, as a host does; a driver thread finds
// the dialog once it is shown, reads what a person would see and works it as
// a person would (posted keys and characters: only posted keyboard messages
// pass through the modal loop's dialog-key handling). Every wait is bounded:
// a dialog that does not appear or does not close fails the run instead of
// hanging the test program.
//
// gtest is built without thread support: scripts on the driver thread record
// what they see, and the test asserts on the main thread after the run.

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lumbek.h"
#include "res/resource.h"
#include "tests/support/win32_threads.h"

namespace test_support {

// A plug-in DLL beside the test program, loaded the way a host loads it.
class PluginModule {
public:
    explicit PluginModule(const std::wstring& fileName = LUMBEK_PLUGIN_FILE);
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    HMODULE Handle() const { return m_hModule; }
    // The export `query`, or null.
    LUMBEK_QUERY_PROC Query() const { return m_pQuery; }

private:
    HMODULE m_hModule = nullptr;
    LUMBEK_QUERY_PROC m_pQuery = nullptr;
};

// One message 1257 as the host received it.
struct HostNotification {
    HWND hDialog;
    std::wstring text;  // the character, copied while the message was handled
};

// A visible top-level window on the calling thread, made the active window.
// Its window procedure records every message 1257 and, when asked to, answers
// it from inside its handling with a new description sent to the dialog.
class HostWindow {
public:
    explicit HostWindow(const RECT& rcWindow = {160, 120, 860, 620});
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND Hwnd() const { return m_hWnd; }

    // Read from any thread.
    std::vector<HostNotification> Notifications() const;
    // What the dialog returned for each answer sent.
    std::vector<LRESULT> AnswerResults() const;

    // Answers each later notification with this text (nullptr: lParam 0).
    void AnswerWith(const wchar_t* pszText);
    void StopAnswering();

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    void OnComposeQuery(HWND hDialog, const wchar_t* pszText);

    HWND m_hWnd = nullptr;
    mutable Lock m_lock;
    std::vector<HostNotification> m_notifications;
    std::vector<LRESULT> m_answerResults;
    enum class Answer { None, Text, Null } m_answer = Answer::None;
    std::wstring m_answerText;
};

// The open dialog, seen and worked from the driver thread. Messages to the
// dialog are sent with a bounded wait; reads of a window that is gone give
// empty values.
class DialogDriver {
public:
    DialogDriver(HWND hDialog, DWORD nDialogThread) : m_hDialog(hDialog), m_nDialogThread(nDialogThread) {}

    HWND Dialog() const { return m_hDialog; }
    HWND Item(int nId) const { return ::GetDlgItem(m_hDialog, nId); }
    bool IsOpen() const { return ::IsWindow(m_hDialog) != FALSE; }

    std::wstring Text(HWND hWnd) const;
    std::wstring ItemText(int nId) const { return Text(Item(nId)); }
    std::wstring ClassName(HWND hWnd) const;
    HFONT FontHandle(HWND hWnd) const;
    // The font's LOGFONTW, all zero when the window has none.
    LOGFONTW Font(HWND hWnd) const;
    // The keyboard focus of the dialog's thread.
    HWND Focus() const;
    // EM_GETSEL of an edit control: start and end.
    std::pair<DWORD, DWORD> Selection(int nId) const;
    // Dialog units to pixels of this dialog (MapDialogRect).
    RECT DialogUnits(int nLeft, int nTop, int nRight, int nBottom) const;
    // A child's window rectangle in the dialog's client coordinates.
    RECT ItemRect(int nId) const;

    // A key press posted to the focused control (to the dialog when none).
    void PressKey(UINT nVirtualKey) const;
    // Characters posted to the focused control, one WM_CHAR per code unit.
    void Type(const std::wstring& text) const;
    // The caption's close box: WM_SYSCOMMAND SC_CLOSE.
    void PressCloseBox() const;

    // Polls until the condition holds; false when it did not within the time.
    static bool WaitUntil(const std::function<bool()>& condition, DWORD nTimeoutMs = 3000);

private:
    HWND PostTarget() const;

    HWND m_hDialog;
    DWORD m_nDialogThread;
};

struct HostRun {
    int result = 0;             // what the call returned
    bool appeared = false;      // the dialog was shown
    bool closed = false;        // the call returned by itself once the script had run
    HWND hDialog = nullptr;     // the dialog's handle (gone after the run)
    std::wstring failure;       // what went wrong with the run itself, empty when nothing
};

// Calls `call` (the host's call of query) on this thread. Meanwhile a driver
// thread waits for the dialog of this thread ("Tarvo查询", dialog class,
// visible), runs `script` with it and then waits for the call to return.
// A call that returns without showing a dialog gives appeared false. A dialog
// that stays open after the script is closed through its close box (closed
// false); when even that fails the program ends with a message.
HostRun RunHostCall(const std::function<int()>& call, const std::function<void(DialogDriver&)>& script,
                    DWORD nTimeoutMs = 5000);

// A script that only closes the dialog with Escape.
void CloseWithEscape(DialogDriver& driver);

}  // namespace test_support
