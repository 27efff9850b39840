// The library entry point. Static objects (the application object) are
// constructed by the runtime before this runs and destroyed after detach.
//
// A detach with lpReserved set is the process ending: its other threads are
// gone, maybe in the middle of using the heap, and everything goes with the
// process anyway, so nothing is freed then. A detach without it is the host
// unloading the library while it goes on: everything the library took from
// the process is given back.

#include "library_runtime.h"
#include "win_app.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved)
{
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        // When this fails, the C runtime's entry calls the detach below
        // itself, with this lpReserved.
        return AfxRuntimeAttach() && AfxLibraryAttach(hInstance);
    case DLL_THREAD_DETACH:
        AfxRuntimeThreadDetach();
        return TRUE;
    case DLL_PROCESS_DETACH: {
        const bool bUnloading = lpReserved == nullptr;
        AfxLibraryDetach(bUnloading);
        if (bUnloading)
            AfxRuntimeDetach();
        return TRUE;
    }
    default:
        return TRUE;
    }
}
