#pragma once
// Whether memory that outside input points at may be read: committed, and
// readable without a fault (no guard and no no-access page).

#include <windows.h>

bool IsReadableRegion(const MEMORY_BASIC_INFORMATION& region);
