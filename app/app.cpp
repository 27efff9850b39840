#include "app/app.h"

#include <type_traits>

#include "app/text_preparation.h"
#include "dialog/lookup_dialog.h"

IMPLEMENT_DYNAMIC(ClumbekApp, CWinApp)

BEGIN_MESSAGE_MAP(ClumbekApp, CWinApp)
END_MESSAGE_MAP()

ClumbekApp theApp;

BOOL ClumbekApp::InitInstance()
{
    CWinApp::InitInstance();
    return TRUE;
}

// Hosts call it through the header's pointer type: it must be this function's.
static_assert(std::is_same_v<decltype(&query), LUMBEK_QUERY_PROC>);

extern "C" int query(HWND hHostWnd, const wchar_t* pszChar, const char* pszDescription, const wchar_t* pszBasePath)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Out of memory while the texts are prepared or the dialog runs ends the
    // call early; the host still gets its 1 and no exception.
    AfxCallGuarded([&] {
        CCompose dialog;
        dialog.m_strChar = PrepareCharText(pszChar);
        dialog.m_hHostWnd = hHostWnd;
        dialog.m_strDescription = PrepareDescriptionText(pszDescription);
        dialog.m_strBasePath = CString(pszBasePath);
        dialog.DoModal();
    });
    return 1;
}
