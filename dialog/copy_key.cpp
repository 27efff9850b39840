#include "dialog/copy_key.h"

namespace {

// What the keyboard's translation makes of Ctrl+C: the edit box copies its
// selected text on it, which would replace the picture just copied.
constexpr WPARAM kControlC = 0x03;

bool IsCopyChord()
{
    return ::GetKeyState(VK_CONTROL) < 0 && ::GetKeyState(VK_SHIFT) < 0 && ::GetKeyState(VK_MENU) >= 0;
}

}  // namespace

void CCopyPictureKey::Install(HWND hEdit, UINT nCommand)
{
    if (GetSafeHwnd() != nullptr)
        return;
    m_nCommand = nCommand;
    m_bSwallowControlC = false;
    Subclass(hEdit);
}

LRESULT CCopyPictureKey::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN)
        m_bSwallowControlC = false;
    if (nMessage == WM_KEYDOWN && wParam == 'C' && IsCopyChord()) {
        // The character that the keyboard's translation makes of this key
        // comes next, whether or not the keys are still held by then.
        m_bSwallowControlC = true;
        ::SendMessageW(::GetParent(GetSafeHwnd()), WM_COMMAND, MAKEWPARAM(m_nCommand, 0), 0);
        return 0;
    }
    if (nMessage == WM_CHAR && wParam == kControlC && m_bSwallowControlC) {
        m_bSwallowControlC = false;
        return 0;
    }
    return Default(nMessage, wParam, lParam);
}
