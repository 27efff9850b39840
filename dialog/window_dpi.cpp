#include "dialog/window_dpi.h"

namespace {

using GetDpiForWindowProc = UINT(WINAPI*)(HWND);

GetDpiForWindowProc FindGetDpiForWindow()
{
    HMODULE hUser = ::GetModuleHandleW(L"user32.dll");
    if (hUser == nullptr)
        return nullptr;
    // The cast between function types is what GetProcAddress asks for.
    return reinterpret_cast<GetDpiForWindowProc>(reinterpret_cast<void*>(::GetProcAddress(hUser, "GetDpiForWindow")));
}

}  // namespace

UINT WindowDpi(HWND hWnd)
{
    // Looked up at each call, not kept in a function's static: the runtime
    // guards such a static's first use with a semaphore that it never
    // closes, one for every load of the library.
    const GetDpiForWindowProc pGetDpiForWindow = FindGetDpiForWindow();
    if (pGetDpiForWindow != nullptr && hWnd != nullptr) {
        const UINT nDpi = pGetDpiForWindow(hWnd);
        if (nDpi != 0)
            return nDpi;
    }
    HDC hScreen = ::GetDC(nullptr);
    const int nDpi = hScreen != nullptr ? ::GetDeviceCaps(hScreen, LOGPIXELSY) : 0;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    return nDpi > 0 ? static_cast<UINT>(nDpi) : USER_DEFAULT_SCREEN_DPI;
}
