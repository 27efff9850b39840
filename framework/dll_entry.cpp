// The library entry point. Static objects (the application object) are
// constructed by the runtime before this runs and destroyed after detach.

#include "win_app.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID)
{
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        return AfxLibraryAttach(hInstance);
    case DLL_PROCESS_DETACH:
        AfxLibraryDetach();
        return TRUE;
    default:
        return TRUE;
    }
}
