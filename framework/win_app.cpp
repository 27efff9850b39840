#include "win_app.h"

#include "exceptions.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()

CWinApp::CWinApp()
{
    AfxGetStaticModuleState()->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp()
{
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    // A later-constructed object may have taken the slot; its registration must survive this
    // destructor.
    if (pState->m_pCurrentWinApp == this)
        pState->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

namespace {

// Whether the application's InitInstance succeeded: the detach ends only an
// instance that began. A load that failed has had its ExitInstance already,
// or never reached InitInstance.
bool g_bInstanceRunning = false;

}  // namespace

BOOL AfxLibraryAttach(HINSTANCE hInstance)
{
    // Without it the library could not make itself the current module.
    if (!AfxTakeModuleStateSlot())
        return FALSE;
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    pState->m_hCurrentInstanceHandle = hInstance;
    pState->m_hCurrentResourceHandle = hInstance;
    CWinApp* pApp = pState->m_pCurrentWinApp;
    if (pApp == nullptr)
        return TRUE;
    pApp->m_hInstance = hInstance;
    AFX_MANAGE_STATE(pState);
    BOOL bInitialised = FALSE;
    AfxCallGuarded([&] { bInitialised = pApp->InitInstance(); });
    if (!bInitialised) {
        AfxCallGuarded([&] { pApp->ExitInstance(); });
        return FALSE;
    }
    g_bInstanceRunning = true;
    return TRUE;
}

void AfxLibraryDetach(bool bUnloading)
{
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    CWinApp* pApp = pState->m_pCurrentWinApp;
    if (pApp != nullptr && g_bInstanceRunning) {
        AFX_MANAGE_STATE(pState);
        AfxCallGuarded([&] { pApp->ExitInstance(); });
    }
    g_bInstanceRunning = false;
    if (bUnloading)
        AfxFreeModuleStateSlot();
}
