#pragma once
// Counting what the process holds in the platform's fixed tables, where its
// own counters (GetGuiResources) answer 0 under Wine: objects are made until
// making fails, then released again. The difference of two readings is the
// number of objects created and not released between them.

#include <vector>

namespace test_support {

// How many more objects `make` can make before it gives null.
template <class Make, class Release>
long long FreeSlots(Make make, Release release)
{
    std::vector<decltype(make())> made;
    made.reserve(70000);
    for (;;) {
        const auto object = make();
        if (object == nullptr || made.size() >= 1000000)
            break;
        made.push_back(object);
    }
    for (const auto object : made)
        release(object);
    return static_cast<long long>(made.size());
}

// GDI objects: 1x1 bitmaps (about 65,480 under Wine).
int FreeGdiSlots();
// USER objects: popup menus; takes a few seconds.
long long FreeUserSlots();
// Movable global memory handles: empty GMEM_MOVEABLE blocks (65,536 under
// Wine); a lost empty block shows nowhere else.
long long FreeMovableSlots();

}  // namespace test_support
