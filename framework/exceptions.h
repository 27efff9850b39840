#pragma once
// The framework's exceptions. Running out of memory is std::bad_alloc, as the
// standard library raises it; a GDI object that a wrapper must have raises
// CResourceException. Neither may leave a procedure that the system calls or
// an export: AfxCallGuarded is the one place that stops them, and
// AfxCallWindowGuarded the one way into it from a window, subclass or dialog
// procedure (timers arrive through these as WM_TIMER).

#include <windows.h>

#include <exception>
#include <new>

class CResourceException : public std::exception {
public:
    const char* what() const noexcept override { return "GDI resource could not be created"; }
};

[[noreturn]] void AfxThrowResourceException();

// Runs fn and swallows any C++ exception, returning false when one was thrown.
template <class Fn>
bool AfxCallGuarded(Fn&& fn) noexcept
{
    try {
        fn();
        return true;
    } catch (...) {
        return false;
    }
}

// Handles one message of hWnd with fn, which returns the message's result.
// When an exception ends fn, the message gets lFailed: the handler's work
// ends where it failed and the window goes on. A paint that failed leaves
// the window validated, or the system would ask for the same paint again
// at once, and again; the next invalidation paints afresh.
template <class Fn>
LRESULT AfxCallWindowGuarded(HWND hWnd, UINT nMessage, LRESULT lFailed, Fn&& fn) noexcept
{
    LRESULT lResult = lFailed;
    if (AfxCallGuarded([&] { lResult = fn(); }))
        return lResult;
    if (nMessage == WM_PAINT)
        ::ValidateRect(hWnd, nullptr);
    return lFailed;
}
