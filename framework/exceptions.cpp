/*
 * Keeps the throw of CResourceException in one function that never returns.
 */
#include "exceptions.h"

void AfxThrowResourceException()
{
    throw CResourceException();
}
