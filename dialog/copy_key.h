#pragma once
// Ctrl+Shift+C in the edit box copies the picture. The edit box's own
// Ctrl+C copies its text, so the picture has a key of its own, which the
// edit box reports to the dialog as a command; the dialog passes it to the
// pane, whose menu runs the same copy.

#include <windows.h>

#include "framework/window_subclass.h"

class CCopyPictureKey : public CWindowSubclass {
public:
    // Watches hEdit's keys and sends nCommand to its parent for the key.
    void Install(HWND hEdit, UINT nCommand);
    void Remove() { Unsubclass(); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    UINT m_nCommand = 0;
    bool m_bSwallowControlC = false;
};
