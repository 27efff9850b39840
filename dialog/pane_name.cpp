#include "dialog/picture_pane.h"

#include "framework/whole_character.h"
#include "res/resource.h"

// The pane's own text is its accessible name: the system's accessibility
// proxy for a static control gives a screen reader the control's text (and
// the default window procedure announces its change), and an etched frame
// never draws its text, so the name changes no pixel.
void CPicturePane::Name(const CString& strChar)
{
    if (m_stPicture.GetSafeHwnd() == nullptr)
        return;
    const bool bNoCharacter = strChar.IsEmpty() || (strChar.GetLength() == 1 && IsWhiteSpaceUnit(strChar.GetAt(0)));
    CString strName;
    if (m_bOwnPictureShown)
        strName.LoadString(IDS_PANE_PICTURE);
    else if (bNoCharacter)
        strName.LoadString(IDS_PANE_NOTHING);
    else
        strName.LoadString(IDS_PANE_NO_PICTURE);
    strName.Replace(L"%s", strChar);
    // Stored by the default window procedure, as Windows's static control
    // does for every style: Wine's static drops WM_SETTEXT for its frame
    // styles, which would leave the pane without a name there.
    ::DefWindowProcW(m_stPicture, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(strName.GetString()));
}
