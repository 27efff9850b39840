#pragma once
// The application object of a library: constructed statically, initialised
// by the library entry point on process attach, ended on detach.

#include "message_map.h"
#include "module_state.h"

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    CWinApp();
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The library entry's work, callable from DllMain: returns FALSE to fail the
// load. The detach frees what the framework took from the process when the
// library is unloaded while the process goes on (bUnloading), not when the
// process ends.
BOOL AfxLibraryAttach(HINSTANCE hInstance);
void AfxLibraryDetach(bool bUnloading);
