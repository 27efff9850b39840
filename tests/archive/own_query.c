/* A host with a function of its own named query, which the header must not
 * clash with: it declares none unless LUMBEK_DECLARE_QUERY asks for it. */
#include "lumbek.h"

int query(const char* table, int row);

int query(const char* table, int row)
{
    return table != NULL && row >= 0 ? (int)LUMBEK_VERSION_MAJOR : 0;
}
