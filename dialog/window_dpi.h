#pragma once
// The DPI the dialog is drawn at, and lengths designed at 96 DPI scaled to it.

#include <windows.h>

// The window's own DPI where the system keeps one per window (Windows 10
// 1607 and later, looked up at run time so that older systems load the
// plug-in), else the screen's LOGPIXELSY.
UINT WindowDpi(HWND hWnd);

// n pixels at 96 DPI, at nDpi.
inline int ScaleToDpi(int n, UINT nDpi)
{
    return ::MulDiv(n, static_cast<int>(nDpi), USER_DEFAULT_SCREEN_DPI);
}
