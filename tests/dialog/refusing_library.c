// A picture library with code of its own, whose entry point refuses every
// load: it opens only when it is mapped as data, without running its code.
#include <windows.h>

BOOL WINAPI RefusingEntry(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved)
{
    (void)hInstance;
    (void)dwReason;
    (void)pReserved;
    return FALSE;
}
