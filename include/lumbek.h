/*
 * lumbek.h: what a host needs to use the lumbek plug-in (lumbek.dll).
 * Plain C, valid as C and as C++; it needs nothing but <windows.h>.
 *
 * A host keeps the plug-in in a folder "plugin" under its base directory,
 * loads it with LoadLibraryW, finds the export with
 * GetProcAddress(module, LUMBEK_QUERY_EXPORT) and calls it through a
 * LUMBEK_QUERY_PROC.
 */
#ifndef LUMBEK_H
#define LUMBEK_H

#include <stddef.h>
#include <windows.h>

/* The base directory a host lays out, and what lumbek looks for there:
 *
 *   BASE\plugin\lumbek.dll            the plug-in
 *   BASE\plugin\mirta.dll             the picture library, or else
 *   BASE\plugin\sovel.dll             (used only when mirta.dll cannot be opened)
 *   BASE\plugin\compose\CHAR.gif      the picture folder: one GIF a character,
 *   BASE\plugin\compose\blank.gif     and the picture shown when none is found
 */
#define LUMBEK_PLUGIN_FOLDER            L"plugin"
#define LUMBEK_PLUGIN_FILE              L"lumbek.dll"
#define LUMBEK_PICTURE_LIBRARY          L"mirta.dll"
#define LUMBEK_FALLBACK_PICTURE_LIBRARY L"sovel.dll"
#define LUMBEK_PICTURE_FOLDER           L"compose"
#define LUMBEK_BLANK_PICTURE            L"blank.gif"

/* Message 1257, in both directions between the dialog and the host.
 *
 * To the host's window (hHostWnd of query), sent with SendMessageW on the
 * dialog's thread each time the user presses the dialog's button or Enter:
 *   wParam  the dialog's window handle (HWND);
 *   lParam  const wchar_t*: the looked-up character, the last UTF-16 code
 *           unit of the edit box, or "" when the edit box is empty; never
 *           NULL, and valid only until the handler returns;
 *   result  not used; return 0.
 *
 * To the dialog, from its own thread (typically from inside that handler):
 *   wParam  0;
 *   lParam  const wchar_t*: the new description, shown as given (UTF-16, no
 *           code-page conversion, no indentation); 0 empties it; copied at
 *           once;
 *   result  always 1.
 */
#define WM_COMPOSE_QUERY (WM_USER + 233)

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the lookup dialog, modally on the calling thread, and returns 1
 * once the user has closed it (Escape or the close box), in every case,
 * also when nothing could be shown.
 *   hHostWnd        the window that receives WM_COMPOSE_QUERY; NULL: the
 *                   dialog opens but loads no picture and sends nothing;
 *   pszChar         UTF-16; only its first code unit is used, none when that
 *                   unit is white space; NULL is empty;
 *   pszDescription  code page 936 (GBK), lines joined by CR LF; NULL is empty;
 *   pszBasePath     UTF-16, the folder that holds "plugin", without a
 *                   trailing backslash; NULL is empty.
 * The texts are copied at once. */
int query(HWND hHostWnd, const wchar_t* pszChar, const char* pszDescription, const wchar_t* pszBasePath);

/* The export's name, for GetProcAddress, and its type. */
#define LUMBEK_QUERY_EXPORT "query"
typedef int (*LUMBEK_QUERY_PROC)(HWND hHostWnd, const wchar_t* pszChar, const char* pszDescription,
                                 const wchar_t* pszBasePath);

#ifdef __cplusplus
}
#endif

#endif /* LUMBEK_H */
