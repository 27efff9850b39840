#include "tests/support/window_procedure.h"

#include <utility>

namespace test_support {

ScopedWindowProcedure::ScopedWindowProcedure(HWND hWnd, Handler handler) : m_handler(std::move(handler))
{
    Subclass(hWnd);
}

LRESULT ScopedWindowProcedure::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (m_handler(GetSafeHwnd(), nMessage, wParam, lParam, &lResult))
        return lResult;
    return Default(nMessage, wParam, lParam);
}

}  // namespace test_support
