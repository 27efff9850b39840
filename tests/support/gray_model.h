#pragma once
// The gray that the image holder's gray drawing must give a colour, as an
// independent model for pictures with many colours: (30 red + 59 green + 11
// blue) / 100 on each channel. Pictures of a few colours spell out their
// grays as literals instead.

#include <windows.h>

namespace test_support {

inline COLORREF ExpectedGray(COLORREF c)
{
    const int g = (30 * GetRValue(c) + 59 * GetGValue(c) + 11 * GetBValue(c)) / 100;
    return RGB(g, g, g);
}

// A 16-bit picture is grayed on its 5-bit fields, and read back widened as
// (x << 3) | (x >> 2).
inline COLORREF ExpectedGrayAtDepth(int bitsPerPixel, COLORREF c)
{
    if (bitsPerPixel != 16)
        return ExpectedGray(c);
    const int g = (30 * (GetRValue(c) >> 3) + 59 * (GetGValue(c) >> 3) + 11 * (GetBValue(c) >> 3)) / 100;
    const int wide = (g << 3) | (g >> 2);
    return RGB(wide, wide, wide);
}

}  // namespace test_support
