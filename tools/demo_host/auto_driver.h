#pragma once
// The host's automatic run, for the demo and its test: on a thread of its
// own it waits for the dialog that the host opened, types a second character
// into its edit box and presses Enter, checks that the dialog shows the
// host's answer, and closes the dialog with Escape. Keys are posted to the
// edit box, as typing would put them in the queue: the modal loop's dialog
// handling sees only posted keys.
//
// After each picture is on the screen it writes "shown N ..." to the log and
// waits holdMs, so that a script can take a screenshot meanwhile.
//
// Before the first, it can press the pane's keys in the edit box, named in
// a comma-separated list: next, previous (Page Down / Up), pause, radical
// (Ctrl+R), grid (Ctrl+G). The settings they change are kept per user, so
// the run changes them back before it closes the dialog.

#include <windows.h>

#include <string>

#include "framework/scoped_handle.h"
#include "tools/demo_host/host_window.h"
#include "tools/demo_host/progress_log.h"

class AutoDriver {
public:
    AutoDriver(const HostWindow& host, ProgressLog& log, std::wstring lookupText, DWORD holdMs,
               std::wstring keys = std::wstring());
    // Whether every name in the list is a key the run can press.
    static bool KnowsKeys(const std::wstring& keys);
    AutoDriver(const AutoDriver&) = delete;
    AutoDriver& operator=(const AutoDriver&) = delete;

    bool Start();
    // Waits for the run to end: 0 when every step succeeded.
    int Finish();

private:
    static DWORD WINAPI ThreadProc(void* pParam);
    int Run();
    bool Fail(const std::wstring& what);
    HWND WaitForDialog();
    bool WaitUntilPainted(HWND hDialog);
    void LogShown(int nStep, HWND hDialog);
    // Presses m_keys; the number of radical and grid presses, to be undone.
    void PressKeys(HWND hEdit, int* pnRadical, int* pnGrid) const;

    const HostWindow& m_host;
    ProgressLog& m_log;
    const std::wstring m_lookupText;
    const DWORD m_holdMs;
    const std::wstring m_keys;
    CScopedKernelObject m_thread;
};
