#pragma once
// The plug-in's entry: the application object and the one export.

#include <windows.h>

#include "framework/afx.h"

class ClumbekApp : public CWinApp {
    DECLARE_DYNAMIC(ClumbekApp)
public:
    ClumbekApp() = default;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};

// Shows the lookup dialog for one character and returns 1 once the user has
// closed it. hHostWnd receives message 1257 for each further lookup; pszChar
// is UTF-16, pszDescription code page 936, pszBasePath the folder that holds
// "plugin". Null texts are empty texts.
extern "C" __declspec(dllexport) int query(HWND hHostWnd, const wchar_t* pszChar, const char* pszDescription,
                                           const wchar_t* pszBasePath);
