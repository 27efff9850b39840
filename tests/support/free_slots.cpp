/*
 * Measures free GDI, USER and movable-memory slots by giving FreeSlots a maker and the matching
 * release function for each kind.
 */
#include "tests/support/free_slots.h"

#include <windows.h>

namespace test_support {

int FreeGdiSlots()
{
    return static_cast<int>(FreeSlots([] { return CreateBitmap(1, 1, 1, 1, nullptr); }, &DeleteObject));
}

long long FreeUserSlots()
{
    return FreeSlots(&CreatePopupMenu, &DestroyMenu);
}

long long FreeMovableSlots()
{
    return FreeSlots([] { return GlobalAlloc(GMEM_MOVEABLE, 0); }, &GlobalFree);
}

}  // namespace test_support
