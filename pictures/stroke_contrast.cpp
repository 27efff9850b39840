// The contrast of the stroke colours, for their choice and its tests. In a
// file of its own: the plug-in never asks for it, and its power function
// would bring the C runtime's long-double exponent (written without unwind
// data) into the plug-in.

#include <algorithm>
#include <cmath>

#include "pictures/stroke_painter.h"

namespace pictures {

namespace {

double Luminance(std::uint32_t colour)
{
    double sum = 0;
    const double weights[3] = {0.0722, 0.7152, 0.2126};  // B, G, R
    for (int c = 0; c < 3; ++c) {
        const double v = ((colour >> (8 * c)) & 0xFF) / 255.0;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

}  // namespace

double ContrastRatio(std::uint32_t a, std::uint32_t b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace pictures
