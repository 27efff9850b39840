#pragma once
// The pane's keys, taken in the edit box, which keeps the focus: the
// character is typed there and Enter looks it up, so the pane's controls
// have keys that a single-line edit box does not use for itself, and the
// edit box passes them to the pane as its menu's commands.
//
//   Ctrl+Shift+C     copy the picture (Ctrl+C stays the edit box's copy)
//   Pause            pause or resume
//   Page Down / Up   next / previous stroke (a single-line edit has no pages)
//   Ctrl+1 / 2 / 3   slow / normal / fast
//   Ctrl+R           the radical in colour, on or off
//   Ctrl+G           the next writing grid
//   menu key, Shift+F10   the pane's menu instead of the edit box's (whose
//                    items all have keys of their own and stay on its
//                    right-click)

#include <windows.h>

#include "framework/window_subclass.h"

class CPaneKeys : public CWindowSubclass {
public:
    // Watches hEdit's keys and sends each key's command to hPane as
    // WM_COMMAND, and its keyboard menu to hPane as WM_CONTEXTMENU.
    void Install(HWND hEdit, HWND hPane);
    void Remove() { Unsubclass(); }

    // The command of a key pressed with these modifiers, or 0.
    static UINT CommandOf(WPARAM nKey, bool bControl, bool bShift, bool bAlt);

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    HWND m_hPane = nullptr;
    // A Ctrl chord was taken: the control character that the keyboard's
    // translation makes of it comes next, and must not reach the edit box.
    bool m_bSwallowControlChar = false;
    // Shift+F10 opened the menu: F10's release is the menu's too.
    bool m_bSwallowF10Up = false;
};
