#pragma once
// The framework's exceptions. Running out of memory is std::bad_alloc, as the
// standard library raises it; a GDI object that a wrapper must have raises
// CResourceException. Neither may leave a window procedure or an export:
// AfxCallGuarded is the one place that stops them.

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
