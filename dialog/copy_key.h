#pragma once
// Ctrl+Shift+C in the edit box copies the picture. The edit box's own
// Ctrl+C copies its text, so the picture has a key of its own, which the
// edit box reports to the dialog as a command, as the menu does.

#include <windows.h>

class CCopyPictureKey {
public:
    CCopyPictureKey() = default;
    ~CCopyPictureKey() { Remove(); }
    CCopyPictureKey(const CCopyPictureKey&) = delete;
    CCopyPictureKey& operator=(const CCopyPictureKey&) = delete;

    // Watches hEdit's keys and sends nCommand to its parent for the key.
    void Install(HWND hEdit, UINT nCommand);
    // Gives the edit box its own window procedure back; before it is gone.
    void Remove();

private:
    static LRESULT CALLBACK EditProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    HWND m_hEdit = nullptr;
    UINT m_nCommand = 0;
    WNDPROC m_pfnEditProc = nullptr;
    bool m_bSwallowControlC = false;
};
