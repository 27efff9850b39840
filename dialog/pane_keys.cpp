#include "dialog/pane_keys.h"

#include "res/resource.h"

namespace {

// The characters below this are what Ctrl and a letter translate to.
constexpr WPARAM kFirstPrintable = 0x20;

bool Held(int nKey)
{
    return ::GetKeyState(nKey) < 0;
}

// The keyboard's menu: lParam -1 (both coordinates -1).
bool IsKeyboardMenu(LPARAM lParam)
{
    return static_cast<DWORD>(lParam) == 0xFFFFFFFF;
}

// The menu key and Shift+F10, whatever the modifiers' other state.
bool IsMenuKey(UINT nMessage, WPARAM wParam)
{
    if (nMessage == WM_KEYDOWN || nMessage == WM_KEYUP)
        return wParam == VK_APPS;
    if (nMessage == WM_SYSKEYDOWN || nMessage == WM_SYSKEYUP)
        return wParam == VK_F10 && Held(VK_SHIFT);
    return false;
}

}  // namespace

UINT CPaneKeys::CommandOf(WPARAM nKey, bool bControl, bool bShift, bool bAlt)
{
    if (bAlt)
        return 0;
    // columns: key, Ctrl, Shift, command; one key a row
    // clang-format off
    static constexpr struct {
        WPARAM nKey;
        bool bControl;
        bool bShift;
        UINT nCommand;
    } kKeys[] = {
        {'C', true, true, IDM_COPY_PICTURE},
        {VK_PAUSE, false, false, IDM_PAUSE},
        {VK_NEXT, false, false, IDM_NEXT_STROKE},
        {VK_PRIOR, false, false, IDM_PREVIOUS_STROKE},
        {'1', true, false, IDM_SPEED_SLOW},
        {'2', true, false, IDM_SPEED_NORMAL},
        {'3', true, false, IDM_SPEED_FAST},
        {VK_NUMPAD1, true, false, IDM_SPEED_SLOW},
        {VK_NUMPAD2, true, false, IDM_SPEED_NORMAL},
        {VK_NUMPAD3, true, false, IDM_SPEED_FAST},
        {'R', true, false, IDM_RADICAL_COLOUR},
        {'G', true, false, IDM_NEXT_GRID},
    };
    // clang-format on
    for (const auto& key : kKeys) {
        if (key.nKey == nKey && key.bControl == bControl && key.bShift == bShift)
            return key.nCommand;
    }
    return 0;
}

void CPaneKeys::Install(HWND hEdit, HWND hPane)
{
    if (GetSafeHwnd() != nullptr)
        return;
    m_hPane = hPane;
    m_bSwallowControlChar = false;
    Subclass(hEdit);
}

LRESULT CPaneKeys::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN)
        m_bSwallowControlChar = false;
    // Taken at the key's press, and its release kept from the default
    // handling, which would open a menu of its own from it.
    // F10's release alone would enter the dialog's menu mode, whether or not
    // Shift is still held by then.
    const bool bMenuKeyUp = nMessage == WM_SYSKEYUP && wParam == VK_F10 && m_bSwallowF10Up;
    if (IsMenuKey(nMessage, wParam) || bMenuKeyUp) {
        m_bSwallowF10Up = nMessage == WM_SYSKEYDOWN;
        if (nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN)
            ::SendMessageW(m_hPane, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hPane), static_cast<LPARAM>(-1));
        return 0;
    }
    if (nMessage == WM_KEYDOWN) {
        const bool bControl = Held(VK_CONTROL);
        const UINT nCommand = CommandOf(wParam, bControl, Held(VK_SHIFT), Held(VK_MENU));
        if (nCommand != 0) {
            // The character that the translation makes of a Ctrl chord
            // comes next, whether or not the keys are still held by then.
            m_bSwallowControlChar = bControl;
            ::SendMessageW(m_hPane, WM_COMMAND, MAKEWPARAM(nCommand, 0), 0);
            return 0;
        }
    }
    if (nMessage == WM_CHAR && m_bSwallowControlChar && wParam < kFirstPrintable) {
        m_bSwallowControlChar = false;
        return 0;
    }
    if (nMessage == WM_CONTEXTMENU && IsKeyboardMenu(lParam)) {
        ::SendMessageW(m_hPane, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hPane), lParam);
        return 0;
    }
    return Default(nMessage, wParam, lParam);
}
