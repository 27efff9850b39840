/* A host that links the import library and calls query by name: linked
 * against lib/liblumbek.dll.a by GNU ld and against lib/lumbek.lib by lld,
 * it must import query from lumbek.dll. Built, not run. */
#define LUMBEK_DECLARE_QUERY
#include "lumbek.h"

int wmain(void)
{
    return query(NULL, L"\x6C38", "", L"") == 1 ? 0 : 1;
}
