#include "window_subclass.h"

#include <commctrl.h>

#include "exceptions.h"

bool CWindowSubclass::Subclass(HWND hWnd)
{
    if (m_hWnd != nullptr || hWnd == nullptr)
        return false;
    // The object is both the link's id and its data: two objects never
    // share a link, even on one window with one procedure.
    if (!::SetWindowSubclass(hWnd, &CWindowSubclass::SubclassProc, reinterpret_cast<UINT_PTR>(this),
                             reinterpret_cast<DWORD_PTR>(this)))
        return false;
    m_hWnd = hWnd;
    return true;
}

void CWindowSubclass::Unsubclass()
{
    if (m_hWnd == nullptr)
        return;
    ::RemoveWindowSubclass(m_hWnd, &CWindowSubclass::SubclassProc, reinterpret_cast<UINT_PTR>(this));
    m_hWnd = nullptr;
}

LRESULT CWindowSubclass::Default(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ::DefSubclassProc(m_hWnd, nMessage, wParam, lParam);
}

LRESULT CALLBACK CWindowSubclass::SubclassProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR nRefData)
{
    auto* pSubclass = reinterpret_cast<CWindowSubclass*>(nRefData);
    if (nMessage == WM_NCDESTROY) {
        // The window's last message: from here on the object may outlive it.
        pSubclass->Unsubclass();
        return ::DefSubclassProc(hWnd, nMessage, wParam, lParam);
    }
    return AfxCallWindowGuarded(hWnd, nMessage, 0, [&] { return pSubclass->WindowProc(nMessage, wParam, lParam); });
}
