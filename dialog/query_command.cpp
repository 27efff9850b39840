#include "dialog/lookup_dialog.h"

#include "dialog/host_text.h"
#include "framework/whole_character.h"

void CCompose::OnQuery()
{
    CString strText;
    m_edChar.GetWindowText(strText);
    m_strChar = LastCharacter(strText);

    m_edChar.SetFocus();
    m_edChar.SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
    m_edChar.SendMessage(EM_SCROLLCARET, 0, 0);

    LoadCharPicture();
    NamePicturePane();

    if (m_hHostWnd != nullptr) {
        // Synchronous: the host may answer with a new description before
        // this returns, and the text pointer is valid only until then.
        ::SendMessageW(m_hHostWnd, WM_COMPOSE_QUERY, reinterpret_cast<WPARAM>(m_hWnd),
                       reinterpret_cast<LPARAM>(m_strChar.GetString()));
        // The host may also have destroyed the dialog meanwhile.
        if (m_hWnd == nullptr)
            return;
    }

    // Every paint redraws the whole pane, so any invalid region brings the
    // new picture to the screen.
    InvalidateRect(&m_rcPicture, FALSE);
}

LRESULT CCompose::OnHostText(WPARAM, LPARAM lParam)
{
    // The sender is told 1 whatever becomes of the text, even when no
    // memory is left to show it.
    AfxCallGuarded([&] { ShowHostText(reinterpret_cast<const wchar_t*>(lParam)); });
    return 1;
}

void CCompose::ShowHostText(const wchar_t* pszText)
{
    // Null is the empty text; a text that cannot be read to its end leaves
    // the description as it was.
    size_t nLength = 0;
    if (pszText != nullptr && !ReadableTextLength(pszText, &nLength))
        return;
    m_strDescription = CString(pszText, static_cast<int>(nLength));
    ShowDescription();

    // The dialog paints the picture pane on every paint, from outside the
    // pane; invalidating the description's rectangle runs that paint too,
    // so an answer that arrives inside a lookup still finds the new picture
    // drawn afterwards.
    RECT rcDescription{};
    m_stDescription.GetClientRect(&rcDescription);
    InvalidateRect(&rcDescription, FALSE);
}
