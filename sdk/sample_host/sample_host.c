/* sample_host: the smallest complete host of lumbek.dll.
 *
 *   sample_host.exe        (its folder holds plugin\lumbek.dll)
 *
 * It loads the plug-in from the plugin folder beside it, opens the lookup
 * dialog for 永 over its own window, and answers each lookup the dialog
 * reports (message 1257) with a description of the character. The dialog
 * runs modally: query returns once the user has closed it. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

#include "lumbek.h"

static LRESULT CALLBACK host_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMPOSE_QUERY) {
        /* From the dialog: wParam is the dialog, lParam the looked-up
         * character, valid only until this handler returns. */
        HWND dialog = (HWND)wparam;
        const wchar_t* looked_up = (const wchar_t*)lparam;
        unsigned int code = (unsigned int)looked_up[0];
        wchar_t answer[80];
        swprintf(answer, 80, L"U+%04X\r\ndescribed by the sample host", code);
        printf("sample_host: the dialog looked up U+%04X\n", code);
        fflush(stdout);
        /* Back to the dialog: the new description, copied at once. */
        SendMessageW(dialog, WM_COMPOSE_QUERY, 0, (LPARAM)answer);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int wmain(void)
{
    wchar_t base[MAX_PATH];
    wchar_t path[MAX_PATH];
    wchar_t* last_slash;
    WNDCLASSW window_class = {0};
    HMODULE plugin;
    LUMBEK_QUERY_PROC query_proc;
    HWND window;
    int result;

    /* The base folder is this program's folder: it holds plugin\lumbek.dll. */
    if (GetModuleFileNameW(NULL, base, MAX_PATH) == 0 || (last_slash = wcsrchr(base, L'\\')) == NULL)
        return 1;
    *last_slash = L'\0';
    swprintf(path, MAX_PATH, L"%ls\\%ls\\%ls", base, LUMBEK_PLUGIN_FOLDER, LUMBEK_PLUGIN_FILE);
    plugin = LoadLibraryW(path);
    query_proc = plugin != NULL ? lumbek_find_query(plugin) : NULL;
    if (query_proc == NULL) {
        fprintf(stderr, "sample_host: cannot load %ls (error %lu)\n", path, GetLastError());
        return 1;
    }
    printf("sample_host: loaded lumbek %s\n", LUMBEK_VERSION_STRING);

    window_class.lpfnWndProc = host_window_proc;
    window_class.hInstance = GetModuleHandleW(NULL);
    window_class.lpszClassName = L"lumbek_sample_host";
    RegisterClassW(&window_class);
    window = CreateWindowExW(0, window_class.lpszClassName, L"lumbek sample host", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             CW_USEDEFAULT, CW_USEDEFAULT, 480, 320, NULL, NULL, window_class.hInstance, NULL);
    if (window == NULL) {
        FreeLibrary(plugin);
        return 1;
    }

    /* 永 (U+6C38), with its description in code page 936: "永 yong3". */
    result = query_proc(window, L"\x6C38", "\xD3\xC0 yong3", base);
    printf("sample_host: query returned %d\n", result);

    DestroyWindow(window);
    FreeLibrary(plugin);
    return result == 1 ? 0 : 1;
}
