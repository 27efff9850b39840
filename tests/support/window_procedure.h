#pragma once
// A procedure put in front of a window's own for the object's lifetime, for
// a test host that must answer some messages its own way: what the handler
// does not take goes on to the window's procedure. One at a time in a
// process: the procedure finds its handler through a static.

#include <windows.h>

#include <functional>

namespace test_support {

class ScopedWindowProcedure {
public:
    // Takes a message by returning true with its result in *pResult.
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

    ScopedWindowProcedure(HWND hWnd, Handler handler);
    ~ScopedWindowProcedure();
    ScopedWindowProcedure(const ScopedWindowProcedure&) = delete;
    ScopedWindowProcedure& operator=(const ScopedWindowProcedure&) = delete;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    static ScopedWindowProcedure* s_pCurrent;
    HWND m_hWnd;
    Handler m_handler;
    WNDPROC m_pOriginal = nullptr;
};

}  // namespace test_support
