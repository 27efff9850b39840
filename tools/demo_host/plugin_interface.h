#pragma once
// What a host knows of the plug-in: its export, its message and the parts of
// its dialog that a driver looks for. A host has the plug-in's DLL, not its
// sources, so this is the host's own copy of that interface.

#include <windows.h>

#include "res/resource.h"

// int query(HWND hHostWnd, const wchar_t* pszChar, const char* pszDescription, const wchar_t* pszBasePath)
using QueryFunction = int (*)(HWND, const wchar_t*, const char*, const wchar_t*);

// Both directions: the dialog's notification of a lookup (wParam the dialog,
// lParam the character) and the host's new description (lParam the text).
constexpr UINT WM_COMPOSE_QUERY = WM_USER + 233;

constexpr wchar_t kDialogCaption[] = L"Tarvo\u67E5\u8BE2";  // "Tarvo查询"
constexpr wchar_t kPluginPath[] = L"\\plugin\\lumbek.dll";
