#pragma once
// Working a window of another thread or process as a person would: posted
// characters and keys (the modal loop's dialog handling sees only posted
// keys), texts read with a time-out, top-level windows found by caption.
// Used by the host's automatic run and by its test.

#include <windows.h>

#include <string>

// The window's text; WM_GETTEXT is marshalled between processes. Empty when
// the window's thread does not answer within timeoutMs.
std::wstring WindowText(HWND hWnd, DWORD timeoutMs = 5000);

// The visible top-level window of the process with exactly this caption.
HWND FindProcessWindow(DWORD processId, const wchar_t* pszCaption);

// Each code unit as a posted WM_CHAR.
void TypeText(HWND hWnd, const std::wstring& text);

// A posted key press and release.
void PressKey(HWND hWnd, UINT vk);

// A key posted to an edit box of another thread with Ctrl held or not in
// that thread's input state, returning once the edit box has taken it.
void PressKeyInEdit(HWND hEdit, UINT vk, bool bControl);
