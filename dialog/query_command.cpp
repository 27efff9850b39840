#include "dialog/lookup_dialog.h"

#include "framework/exceptions.h"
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

    if (m_hHostWnd != nullptr) {
        // Synchronous: the host may answer with a new description before
        // this returns, and the text pointer is valid only until then. An
        // exception from the host's own handler stops here, so that the
        // lookup still shows its picture.
        AfxCallGuarded([&] {
            ::SendMessageW(m_hHostWnd, WM_COMPOSE_QUERY, reinterpret_cast<WPARAM>(m_hWnd),
                           reinterpret_cast<LPARAM>(m_strChar.GetString()));
        });
        // The host may also have destroyed the dialog meanwhile.
        if (m_hWnd == nullptr)
            return;
    }

    // Every paint redraws the whole pane, so any invalid region brings the
    // new picture to the screen.
    InvalidateRect(&m_rcPicture, FALSE);
}
