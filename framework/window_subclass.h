#pragma once
// A procedure put in front of a window's own, over the system's subclass
// chain (comctl32): each subclass of a window is its own link, so subclasses
// installed and removed in any order leave each other in place, which a
// saved-and-restored GWLP_WNDPROC cannot. Every message reaches WindowProc
// through the framework's guard: no exception leaves it for the system.
//
// The window and the object each let go of the other when either goes: the
// destructor removes the subclass, and the window's last message
// (WM_NCDESTROY) removes it too.

#include <windows.h>

class CWindowSubclass {
public:
    CWindowSubclass() = default;
    virtual ~CWindowSubclass() { Unsubclass(); }
    CWindowSubclass(const CWindowSubclass&) = delete;
    CWindowSubclass& operator=(const CWindowSubclass&) = delete;

    // Puts this subclass in front of hWnd, a window of this thread; false
    // when it already subclasses a window or the system refuses.
    bool Subclass(HWND hWnd);
    // Takes it out of the window's chain, wherever it stands there.
    void Unsubclass();
    HWND GetSafeHwnd() const { return m_hWnd; }

protected:
    // One message of the window; Default passes it on along the chain.
    virtual LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) = 0;
    LRESULT Default(UINT nMessage, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, UINT_PTR nIdSubclass,
                                         DWORD_PTR nRefData);

    HWND m_hWnd = nullptr;
};
