#include "tests/support/gdi_count.h"

#include <windows.h>

#include <vector>

namespace test_support {

int FreeGdiSlots()
{
    std::vector<HBITMAP> made;
    made.reserve(70000);
    for (;;) {
        HBITMAP hBitmap = CreateBitmap(1, 1, 1, 1, nullptr);
        if (hBitmap == nullptr || made.size() >= 200000)
            break;
        made.push_back(hBitmap);
    }
    for (HBITMAP hBitmap : made)
        DeleteObject(hBitmap);
    return static_cast<int>(made.size());
}

}  // namespace test_support
