/*
 * Wraps window handles in thin calls to the window system. Attach and Detach only change the
 * stored handle; the other methods pass it on, so they need an attached window. Failed text or
 * size queries give empty results.
 */
#include "wnd.h"

#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

BOOL CWnd::Attach(HWND hWnd)
{
    // A held handle is never replaced: Detach must come first.
    if (m_hWnd != nullptr || hWnd == nullptr)
        return FALSE;
    m_hWnd = hWnd;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    m_hWnd = nullptr;
    return hWnd;
}

void CWnd::SetWindowText(const wchar_t* pszText)
{
    ::SetWindowTextW(m_hWnd, pszText != nullptr ? pszText : L"");
}

void CWnd::GetWindowText(CString& rText) const
{
    const int nLength = ::GetWindowTextLengthW(m_hWnd);
    if (nLength <= 0) {
        rText.Empty();
        return;
    }
    // One extra unit for the terminating null: "abc" needs 4. The reported length may be too
    // large, so nCopied sets the result's length.
    std::vector<wchar_t> buffer(static_cast<size_t>(nLength) + 1);
    const int nCopied = ::GetWindowTextW(m_hWnd, buffer.data(), nLength + 1);
    rText = CString(buffer.data(), nCopied);
}

CWnd* CWnd::SetFocus()
{
    ::SetFocus(m_hWnd);
    return nullptr;  // the window that lost the focus is not wrapped
}

LRESULT CWnd::SendMessage(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, nMessage, wParam, lParam);
}

void CWnd::GetClientRect(RECT* pRect) const
{
    if (!::GetClientRect(m_hWnd, pRect))
        ::SetRectEmpty(pRect);
}

void CWnd::InvalidateRect(const RECT* pRect, BOOL bErase)
{
    // A null window would invalidate every window of the desktop.
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, pRect, bErase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // A null pFont selects the system font; any other must outlive the control's use of it.
    HFONT hFont = pFont != nullptr ? static_cast<HFONT>(*pFont) : nullptr;
    ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), MAKELPARAM(bRedraw, 0));
}
