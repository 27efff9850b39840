#pragma once
// Counting what the process holds, where the platform's own counters
// (GetGuiResources) answer 0 under Wine.

namespace test_support {

// How many more GDI objects the process can create: 1x1 bitmaps are made
// until creation fails, then deleted again. The difference of two readings
// is the number of GDI objects created and not released between them.
int FreeGdiSlots();

}  // namespace test_support
