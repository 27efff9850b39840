#pragma once
// A procedure put in front of a window's own for the object's lifetime, for
// a test host that must answer some messages its own way: what the handler
// does not take goes on to the window's procedure. A link of the system's
// subclass chain (framework/window_subclass.h): several may stand on one
// window and go in any order.

#include <windows.h>

#include <functional>

#include "framework/window_subclass.h"

namespace test_support {

class ScopedWindowProcedure : public CWindowSubclass {
public:
    // Takes a message by returning true with its result in *pResult.
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;

    ScopedWindowProcedure(HWND hWnd, Handler handler);
    ~ScopedWindowProcedure() override { Unsubclass(); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    Handler m_handler;
};

}  // namespace test_support
