#pragma once
// Module state: which module's resources the framework uses. A library that
// a host loads must make itself the current module while its export runs, or
// its dialog templates would be looked for in the host's executable.

#include <windows.h>

class CWinApp;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
};

// The state of the module this code is linked into (the library itself).
AFX_MODULE_STATE* AfxGetStaticModuleState();
// The state in force on this thread: the one a guard installed, else the
// process's (the executable's).
AFX_MODULE_STATE* AfxGetModuleState();

HINSTANCE AfxGetResourceHandle();

// The thread-local storage index that holds each thread's current state. A
// library takes it when it is attached (FALSE: the process has none left)
// and frees it when it is detached, so that a host that loads and unloads
// it again and again keeps no index of it; without a guard in force, or
// without the index, a thread's state is the process's.
BOOL AfxTakeModuleStateSlot();
void AfxFreeModuleStateSlot();

// Makes a module state current for the guard's lifetime, on this thread.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) noexcept;
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevState;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)
