// The pane's menu: copying, then every control of the learner's with its
// key, the speed and the grid as groups of one choice, the pause and the
// radical's colour with check marks.

#include "dialog/picture_pane.h"
#include "framework/scoped_handle.h"
#include "res/resource.h"

namespace {

// columns: command, text; 0 a separator.
struct MenuItem {
    UINT nCommand;
    UINT nText;
};

constexpr MenuItem kMenuItems[] = {
    {IDM_COPY_PICTURE, IDS_COPY_PICTURE},
    {0, 0},
    {IDM_PAUSE, IDS_PAUSE},
    {IDM_REPLAY, IDS_REPLAY},
    {IDM_NEXT_STROKE, IDS_NEXT_STROKE},
    {IDM_PREVIOUS_STROKE, IDS_PREVIOUS_STROKE},
    {0, 0},
    {IDM_SPEED_SLOW, IDS_SPEED_SLOW},
    {IDM_SPEED_NORMAL, IDS_SPEED_NORMAL},
    {IDM_SPEED_FAST, IDS_SPEED_FAST},
    {0, 0},
    {IDM_RADICAL_COLOUR, IDS_RADICAL_COLOUR},
    {0, 0},
    {IDM_GRID_NONE, IDS_GRID_NONE},
    {IDM_GRID_TIAN, IDS_GRID_TIAN},
    {IDM_GRID_MI, IDS_GRID_MI},
};

UINT SpeedCommand(AnimationSpeed speed)
{
    return speed == AnimationSpeed::Slow   ? IDM_SPEED_SLOW
           : speed == AnimationSpeed::Fast ? IDM_SPEED_FAST
                                           : IDM_SPEED_NORMAL;
}

UINT GridCommand(WritingGrid grid)
{
    return grid == WritingGrid::Tian ? IDM_GRID_TIAN : grid == WritingGrid::Mi ? IDM_GRID_MI : IDM_GRID_NONE;
}

}  // namespace

bool CPicturePane::FillMenu(HMENU hMenu) const
{
    for (const MenuItem& item : kMenuItems) {
        if (item.nCommand == 0) {
            if (!::AppendMenuW(hMenu, MF_SEPARATOR, 0, nullptr))
                return false;
            continue;
        }
        CString strText;
        strText.LoadString(item.nText);
        bool bEnabled = true;
        if (item.nCommand == IDM_COPY_PICTURE)
            bEnabled = CanCopyPicture();
        else if (item.nCommand == IDM_PAUSE)
            bEnabled = CanPause();
        else if (item.nCommand == IDM_REPLAY)
            bEnabled = CanReplay();
        else if (item.nCommand == IDM_NEXT_STROKE || item.nCommand == IDM_PREVIOUS_STROKE)
            bEnabled = CanStep();
        if (!::AppendMenuW(hMenu, MF_STRING | (bEnabled ? MF_ENABLED : MF_GRAYED), item.nCommand, strText))
            return false;
        // A choice of one in its group shows a dot, checked or not.
        if ((item.nCommand >= IDM_SPEED_SLOW && item.nCommand <= IDM_SPEED_FAST) ||
            (item.nCommand >= IDM_GRID_NONE && item.nCommand <= IDM_GRID_MI)) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof(info);
            info.fMask = MIIM_FTYPE;
            info.fType = MFT_STRING | MFT_RADIOCHECK;
            ::SetMenuItemInfoW(hMenu, item.nCommand, FALSE, &info);
        }
    }
    const bool bPaused = m_pStrokes != nullptr
                             ? StrokesPaused()
                             : m_pAnimation != nullptr && CanPause() && !m_pAnimation->Timeline().Running();
    ::CheckMenuItem(hMenu, IDM_PAUSE, MF_BYCOMMAND | (bPaused ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuItem(hMenu, IDM_RADICAL_COLOUR, MF_BYCOMMAND | (m_settings.bRadicalColour ? MF_CHECKED : MF_UNCHECKED));
    ::CheckMenuRadioItem(hMenu, IDM_SPEED_SLOW, IDM_SPEED_FAST, SpeedCommand(m_settings.speed), MF_BYCOMMAND);
    ::CheckMenuRadioItem(hMenu, IDM_GRID_NONE, IDM_GRID_MI, GridCommand(m_settings.grid), MF_BYCOMMAND);
    return true;
}

// The pane's default handling turns a right-click into this; the dialog
// and the edit box pass on one from the keyboard.
void CPicturePane::OnContextMenu(POINT ptScreen)
{
    RECT rcPane{};
    ::GetWindowRect(m_stPicture, &rcPane);
    const bool bFromKeyboard = ptScreen.x == -1 && ptScreen.y == -1;
    if (bFromKeyboard) {
        ptScreen = {(rcPane.left + rcPane.right) / 2, (rcPane.top + rcPane.bottom) / 2};
    } else if (!::PtInRect(&rcPane, ptScreen)) {
        return;
    }
    const CScopedMenu menu(::CreatePopupMenu());
    if (!menu.IsValid() || !FillMenu(menu.Get()))
        return;
    const UINT nChosen = static_cast<UINT>(::TrackPopupMenu(menu.Get(), TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                            ptScreen.x, ptScreen.y, 0, GetSafeHwnd(), nullptr));
    if (nChosen != 0)
        RunCommand(nChosen);
}
