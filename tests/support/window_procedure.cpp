/*
 * Replaces a window's procedure and offers each message to a handler before the replaced
 * procedure. Construction installs it and destruction restores it, so the object must be destroyed
 * while the window still exists and before another is made.
 */
#include "tests/support/window_procedure.h"

#include <utility>

namespace test_support {

ScopedWindowProcedure* ScopedWindowProcedure::s_pCurrent = nullptr;

ScopedWindowProcedure::ScopedWindowProcedure(HWND hWnd, Handler handler) : m_hWnd(hWnd), m_handler(std::move(handler))
{
    // Set before the procedure is installed, so that a message arriving at once finds its handler.
    s_pCurrent = this;
    m_pOriginal = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ScopedWindowProcedure::WindowProc)));
}

ScopedWindowProcedure::~ScopedWindowProcedure()
{
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pOriginal));
    s_pCurrent = nullptr;
}

LRESULT CALLBACK ScopedWindowProcedure::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    ScopedWindowProcedure* pCurrent = s_pCurrent;
    if (pCurrent == nullptr)
        return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
    LRESULT lResult = 0;
    if (pCurrent->m_handler(hWnd, nMessage, wParam, lParam, &lResult))
        return lResult;
    // The saved value may be a handle rather than a plain function address, so it must go through
    // CallWindowProcW.
    return ::CallWindowProcW(pCurrent->m_pOriginal, hWnd, nMessage, wParam, lParam);
}

}  // namespace test_support
