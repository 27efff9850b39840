/* The public header as a C host compiles it (C11, pedantic): its values, read
 * back by public_header_test.cpp, and a check, at compile time, that the
 * export's declaration (asked for with LUMBEK_DECLARE_QUERY) has the
 * header's pointer type. */
#define LUMBEK_DECLARE_QUERY
#include "lumbek.h"

_Static_assert(_Generic(&query, LUMBEK_QUERY_PROC: 1, default: 0),
               "query's declaration and LUMBEK_QUERY_PROC disagree");

unsigned int HeaderMessageSeenFromC(void);
const wchar_t* HeaderNameSeenFromC(int nIndex);
const char* HeaderExportSeenFromC(void);

unsigned int HeaderMessageSeenFromC(void)
{
    return WM_COMPOSE_QUERY;
}

const wchar_t* HeaderNameSeenFromC(int nIndex)
{
    static const wchar_t* const names[] = {
        LUMBEK_PLUGIN_FOLDER,  LUMBEK_PLUGIN_FILE,    LUMBEK_PICTURE_LIBRARY, LUMBEK_FALLBACK_PICTURE_LIBRARY,
        LUMBEK_PICTURE_FOLDER, LUMBEK_BLANK_PICTURE,
    };
    if (nIndex < 0 || nIndex >= (int)(sizeof(names) / sizeof(names[0])))
        return NULL;
    return names[nIndex];
}

const char* HeaderExportSeenFromC(void)
{
    return LUMBEK_QUERY_EXPORT;
}
