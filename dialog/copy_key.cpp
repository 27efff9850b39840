#include "dialog/copy_key.h"

namespace {

constexpr wchar_t kKeyProperty[] = L"lumbek.CopyPictureKey";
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
    if (m_hEdit != nullptr || hEdit == nullptr || !::SetPropW(hEdit, kKeyProperty, this))
        return;
    m_hEdit = hEdit;
    m_nCommand = nCommand;
    m_pfnEditProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CCopyPictureKey::EditProc)));
    if (m_pfnEditProc == nullptr) {
        ::RemovePropW(hEdit, kKeyProperty);
        m_hEdit = nullptr;
    }
}

void CCopyPictureKey::Remove()
{
    if (m_hEdit == nullptr)
        return;
    if (::IsWindow(m_hEdit)) {
        ::SetWindowLongPtrW(m_hEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnEditProc));
        ::RemovePropW(m_hEdit, kKeyProperty);
    }
    m_hEdit = nullptr;
    m_pfnEditProc = nullptr;
}

LRESULT CALLBACK CCopyPictureKey::EditProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    auto* pKey = static_cast<CCopyPictureKey*>(::GetPropW(hWnd, kKeyProperty));
    if (pKey == nullptr)
        return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
    if (nMessage == WM_KEYDOWN || nMessage == WM_SYSKEYDOWN)
        pKey->m_bSwallowControlC = false;
    if (nMessage == WM_KEYDOWN && wParam == 'C' && IsCopyChord()) {
        // The character that the keyboard's translation makes of this key
        // comes next, whether or not the keys are still held by then.
        pKey->m_bSwallowControlC = true;
        ::SendMessageW(::GetParent(hWnd), WM_COMMAND, MAKEWPARAM(pKey->m_nCommand, 0), 0);
        return 0;
    }
    if (nMessage == WM_CHAR && wParam == kControlC && pKey->m_bSwallowControlC) {
        pKey->m_bSwallowControlC = false;
        return 0;
    }
    return ::CallWindowProcW(pKey->m_pfnEditProc, hWnd, nMessage, wParam, lParam);
}
