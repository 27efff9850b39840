/* The public header as hosts compile it, in every language mode CI tries
 * (C89, C11, C++11, C++20, with -Wall -Wextra -pedantic -Werror): the typed
 * loader, the version, the message and, when the host asks for it with
 * LUMBEK_DECLARE_QUERY, the prototype, which must be the loader's type. */
#include "lumbek.h"

#if LUMBEK_VERSION < 10100
#error "LUMBEK_VERSION is below this archive's 1.1.0"
#endif

int header_use_open(HMODULE plugin, HWND host);

int header_use_open(HMODULE plugin, HWND host)
{
    LUMBEK_QUERY_PROC query_proc = lumbek_find_query(plugin);
#ifdef LUMBEK_DECLARE_QUERY
    LUMBEK_QUERY_PROC declared = &query;
    if (query_proc == NULL)
        query_proc = declared;
#endif
    if (query_proc == NULL)
        return (int)WM_COMPOSE_QUERY;
    return query_proc(host, L"\x6C38", LUMBEK_VERSION_STRING, LUMBEK_PLUGIN_FOLDER);
}
