#pragma once
// Windows. A CWnd refers to a window that the window system owns; it never
// destroys it. Dispatch through message maps is done by the dialog procedure.

#include <windows.h>

#include "message_map.h"
#include "gdi_objects.h"
#include "wide_string.h"

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    BOOL Attach(HWND hWnd);
    HWND Detach();

    void SetWindowText(const wchar_t* pszText);
    void GetWindowText(CString& rText) const;
    CWnd* SetFocus();
    LRESULT SendMessage(UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0);
    void GetClientRect(RECT* pRect) const;
    void InvalidateRect(const RECT* pRect, BOOL bErase = TRUE);
    void UpdateWindow();
    BOOL IsIconic() const;
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);

    HWND m_hWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
};
