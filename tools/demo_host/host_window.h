#pragma once
// The demo host's main window: the user enters a character and asks for it;
// the window calls the plug-in's query and answers each lookup the plug-in
// reports (message 1257) with the description of the new character.

#include <windows.h>

#include <string>

#include "framework/scoped_handle.h"
#include "lumbek.h"
#include "tools/demo_host/char_data.h"
#include "tools/demo_host/progress_log.h"

class HostWindow {
public:
    HostWindow(const CharData& data, LUMBEK_QUERY_PROC pfnQuery, std::wstring basePath, ProgressLog& log);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    bool Create(HINSTANCE hInstance, int nShow);
    HWND Handle() const { return m_hWnd; }

    // Opens the dialog for the text as soon as the message loop runs.
    void OpenAtStart(const std::wstring& text);
    // Destroys the window once the dialog opened by a query has closed.
    void CloseAfterQuery() { m_bCloseAfterQuery = true; }

    // For a driver on another thread: set after each answer to the plug-in
    // (auto-reset), and when a query call has returned (manual reset).
    HANDLE AnsweredEvent() const { return m_answered.Get(); }
    HANDLE QueryReturnedEvent() const { return m_queryReturned.Get(); }
    std::wstring LastAnswer() const;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCreate();
    void OnSize();
    void RunQuery();
    LRESULT OnComposeQuery(HWND hDialog, const wchar_t* pszChar);
    // The line goes to the window and the log; the detail to the log only.
    void AddLine(const std::wstring& line, const std::wstring& detail);

    const CharData& m_data;
    const LUMBEK_QUERY_PROC m_pfnQuery;
    const std::wstring m_basePath;
    ProgressLog& m_log;

    HWND m_hWnd = nullptr;
    HWND m_hCharEdit = nullptr;
    HWND m_hLookupButton = nullptr;
    HWND m_hReport = nullptr;
    HFONT m_hFont = nullptr;
    bool m_bInQuery = false;
    bool m_bCloseAfterQuery = false;
    bool m_bClosePending = false;

    CScopedKernelObject m_answered;
    CScopedKernelObject m_queryReturned;
    mutable SRWLOCK m_answerLock = SRWLOCK_INIT;
    std::wstring m_lastAnswer;
};
