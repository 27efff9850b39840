#include "tools/demo_host/window_driving.h"

#include <cwchar>
#include <vector>

namespace {

struct WindowSearch {
    DWORD processId;
    const wchar_t* pszCaption;
    HWND hFound;
};

BOOL CALLBACK MatchWindow(HWND hWnd, LPARAM lParam)
{
    auto* pSearch = reinterpret_cast<WindowSearch*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(hWnd, &processId);
    // InternalGetWindowText reads the caption without a message, so a busy
    // window's thread cannot hold the search up.
    wchar_t caption[128] = L"";
    if (processId == pSearch->processId && IsWindowVisible(hWnd) && InternalGetWindowText(hWnd, caption, 128) > 0 &&
        wcscmp(caption, pSearch->pszCaption) == 0) {
        // Returning FALSE ends the enumeration, so the first match wins; with none, hFound stays
        // null.
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::wstring WindowText(HWND hWnd, DWORD timeoutMs)
{
    // Two messages, each with its own time-out: with 5000 ms the call can take up to 10 seconds.
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hWnd, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, timeoutMs, &length))
        return std::wstring();
    // WM_GETTEXT counts the terminator in the buffer size, hence the extra unit, but not in the
    // length it returns.
    std::vector<wchar_t> buffer(length + 1);
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL,
                             timeoutMs, &n))
        return std::wstring();
    return std::wstring(buffer.data(), n);
}

HWND FindProcessWindow(DWORD processId, const wchar_t* pszCaption)
{
    WindowSearch search{processId, pszCaption, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

void TypeText(HWND hWnd, const std::wstring& text)
{
    for (const wchar_t ch : text)
        PostMessageW(hWnd, WM_CHAR, ch, 1);
}

void PressKey(HWND hWnd, UINT vk)
{
    // Repeat count 1 and the scan code; the release also has the previous
    // state and transition bits set.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    // With scan code 0x1C the press carries 0x1C0001 and the release 0xC01C0001.
    PostMessageW(hWnd, WM_KEYDOWN, vk, scan | 1);
    PostMessageW(hWnd, WM_KEYUP, vk, scan | 1 | (LPARAM{1} << 30) | (LPARAM{1} << 31));
}

void PressKeyInEdit(HWND hEdit, UINT vk, bool bControl)
{
    // The keys held are the thread's input state, shared while attached.
    const DWORD nSelf = GetCurrentThreadId();
    const DWORD nEditThread = GetWindowThreadProcessId(hEdit, nullptr);
    const bool bAttached = AttachThreadInput(nSelf, nEditThread, TRUE) != FALSE;
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    BYTE held[256];
    CopyMemory(held, keys, sizeof(held));
    if (bControl)
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
    SetKeyboardState(held);
    PressKey(hEdit, vk);
    // Posted messages are taken in order: once a new text limit posted
    // after the key is seen, the key has been handled.
    DWORD_PTR nLimit = 0;
    SendMessageTimeoutW(hEdit, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, 5000, &nLimit);
    const WPARAM nMarker = nLimit + 1;
    PostMessageW(hEdit, EM_SETLIMITTEXT, nMarker, 0);
    for (int i = 0; i < 250; ++i) {
        DWORD_PTR nNow = 0;
        if (SendMessageTimeoutW(hEdit, EM_GETLIMITTEXT, 0, 0, SMTO_NORMAL, 5000, &nNow) && nNow == nMarker)
            break;
        Sleep(20);
    }
    SendMessageTimeoutW(hEdit, EM_SETLIMITTEXT, nLimit, 0, SMTO_NORMAL, 5000, nullptr);
    SetKeyboardState(keys);
    if (bAttached)
        AttachThreadInput(nSelf, nEditThread, FALSE);
}
