#include "dialog/lookup_dialog.h"

void CCompose::OnQuery()
{
    CString strText;
    m_edChar.GetWindowText(strText);
    m_strChar = strText.Right(1);

    m_edChar.SetFocus();
    m_edChar.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
    m_edChar.SendMessage(EM_SCROLLCARET, 0, 0);

    LoadCharPicture();

    if (m_hHostWnd != nullptr) {
        // Synchronous: the host may answer with a new description before
        // this returns, and the text pointer is valid only until then.
        ::SendMessageW(m_hHostWnd, WM_COMPOSE_QUERY, reinterpret_cast<WPARAM>(m_hWnd),
                       reinterpret_cast<LPARAM>(m_strChar.GetString()));
    }

    // Every paint redraws the whole pane, so any invalid region brings the
    // new picture to the screen.
    InvalidateRect(&m_rcPicture, FALSE);
}

LRESULT CCompose::OnHostText(WPARAM, LPARAM lParam)
{
    m_strDescription = CString(reinterpret_cast<const wchar_t*>(lParam));
    m_stDescription.SetWindowText(CString(L"\n") + m_strDescription);

    RECT rcDescription{};
    m_stDescription.GetClientRect(&rcDescription);
    InvalidateRect(&rcDescription, FALSE);
    return 1;
}
