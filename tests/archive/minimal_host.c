/* The smallest useful host, compiled against the release archive's include/
 * and nothing else of the project, as a host developer starts:
 *
 *   minimal_host.exe BASE [crash]       (BASE holds plugin\lumbek.dll)
 *
 * It loads BASE\plugin\lumbek.dll, calls query over its own window, and
 * works the dialog from a timer of that window as a person would: it posts
 * Enter (only posted keys pass through the modal loop's dialog handling), so
 * the dialog reports the lookup with WM_COMPOSE_QUERY, which the host answers
 * with a new description; then it posts Escape. It prints each step and
 * exits 0 when the dialog opened, reported the lookup, took the answer and
 * closed, and query returned 1.
 *
 * With "crash" it faults inside its own WM_COMPOSE_QUERY handler instead of
 * answering, so that a debugger shows the plug-in's frames below the host's.
 *
 * Valid C and C++: CI compiles it as both. */
#include <stdio.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

#include "lumbek.h"

enum { TIMER_ID = 1, TICK_MS = 100, MAX_TICKS = 100 };

static HWND g_host;
static HWND g_dialog;
static int g_ticks;
static int g_enter_posted;
static int g_escape_posted;
static int g_crash;             /* fault in the handler instead of answering */
static int g_reported;          /* WM_COMPOSE_QUERY arrived from the dialog */
static LRESULT g_answer_result; /* what the dialog returned for the answer */

static void step(const char* text)
{
    printf("minimal_host: %s\n", text);
    fflush(stdout);
}

/* The open dialog: the active window of this thread, once it is not ours. */
static HWND find_dialog(void)
{
    HWND active = GetActiveWindow();
    wchar_t class_name[16] = {0};
    if (active == NULL || active == g_host || !IsWindowVisible(active))
        return NULL;
    GetClassNameW(active, class_name, 16);
    return wcscmp(class_name, L"#32770") == 0 ? active : NULL;
}

static void post_key(UINT key)
{
    HWND focus = GetFocus();
    HWND target = focus != NULL ? focus : g_dialog;
    PostMessageW(target, WM_KEYDOWN, key, 0);
    PostMessageW(target, WM_KEYUP, key, 0);
}

static void on_tick(void)
{
    if (++g_ticks > MAX_TICKS) {
        step("the dialog did not finish in time; closing it");
        KillTimer(g_host, TIMER_ID);
        if (g_dialog != NULL)
            PostMessageW(g_dialog, WM_CLOSE, 0, 0);
        return;
    }
    if (g_dialog == NULL) {
        g_dialog = find_dialog();
        if (g_dialog != NULL)
            step("the dialog is open");
        return;
    }
    if (!g_enter_posted) {
        post_key(VK_RETURN);
        g_enter_posted = 1;
    } else if (g_reported && !g_escape_posted) {
        post_key(VK_ESCAPE);
        g_escape_posted = 1;
    }
}

static LRESULT CALLBACK host_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_TIMER && wparam == TIMER_ID) {
        on_tick();
        return 0;
    }
    if (message == WM_COMPOSE_QUERY) {
        const wchar_t* looked_up = (const wchar_t*)lparam;
        char line[96];
        g_reported = (HWND)wparam == g_dialog && looked_up != NULL;
        snprintf(line, sizeof(line), "the dialog reported a lookup of U+%04X",
                 looked_up != NULL && looked_up[0] != 0 ? (unsigned)looked_up[0] : 0u);
        step(line);
        if (g_crash) {
            volatile int* nowhere = NULL;
            step("faulting in the handler");
            *nowhere = 1;
        }
        g_answer_result = SendMessageW((HWND)wparam, WM_COMPOSE_QUERY, 0, (LPARAM)L"answered by minimal_host");
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

int wmain(int argc, wchar_t** argv)
{
    wchar_t path[MAX_PATH];
    WNDCLASSW window_class;
    HMODULE plugin;
    LUMBEK_QUERY_PROC query_proc;
    int result;
    char line[96];

    if (argc < 2 || argc > 3 || (argc == 3 && wcscmp(argv[2], L"crash") != 0)) {
        fprintf(stderr, "usage: minimal_host BASE [crash]\n");
        return 2;
    }
    g_crash = argc == 3;
    swprintf(path, MAX_PATH, L"%ls\\%ls\\%ls", argv[1], LUMBEK_PLUGIN_FOLDER, LUMBEK_PLUGIN_FILE);
    plugin = LoadLibraryW(path);
    if (plugin == NULL) {
        fprintf(stderr, "minimal_host: cannot load %ls (error %lu)\n", path, GetLastError());
        return 1;
    }
    query_proc = lumbek_find_query(plugin);
    if (query_proc == NULL) {
        fprintf(stderr, "minimal_host: %ls exports no %s\n", path, LUMBEK_QUERY_EXPORT);
        return 1;
    }
    step("plug-in loaded");

    memset(&window_class, 0, sizeof(window_class));
    window_class.lpfnWndProc = host_proc;
    window_class.hInstance = GetModuleHandleW(NULL);
    window_class.lpszClassName = L"minimal_host";
    RegisterClassW(&window_class);
    g_host = CreateWindowExW(0, L"minimal_host", L"minimal host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400,
                             300, NULL, NULL, window_class.hInstance, NULL);
    if (g_host == NULL || SetTimer(g_host, TIMER_ID, TICK_MS, NULL) == 0) {
        fprintf(stderr, "minimal_host: cannot create its window\n");
        return 1;
    }

    /* 永 with its description in code page 936 ("永 yong3"). */
    result = query_proc(g_host, L"\x6C38", "\xD3\xC0 yong3", argv[1]);
    snprintf(line, sizeof(line), "query returned %d", result);
    step(line);
    DestroyWindow(g_host);
    FreeLibrary(plugin);

    if (g_dialog == NULL || !g_reported || g_answer_result != 1 || !g_escape_posted || result != 1) {
        fprintf(stderr, "minimal_host: failed (dialog %s, lookup %s, answer result %ld, Escape %s)\n",
                g_dialog != NULL ? "opened" : "not seen", g_reported ? "reported" : "not reported",
                (long)g_answer_result, g_escape_posted ? "posted" : "not posted");
        return 1;
    }
    step("done");
    return 0;
}
