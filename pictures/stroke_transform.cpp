#include "pictures/stroke_transform.h"

#include <algorithm>
#include <cmath>

namespace pictures {

FrameToPixels PaneTransform(int nWidth, int nHeight, int nDpi)
{
    const double dpi = nDpi > 0 ? nDpi : 96;
    const double margin = kStrokeMarginPixelsAt96 * dpi / 96;
    double side = kStrokeFramePixelsAt96 * dpi / 96;
    side = std::max(0.0, std::min(side, std::min(nWidth, nHeight) - 2 * margin));
    FrameToPixels transform;
    transform.scale = static_cast<float>(side / kStrokeFrameUnits);
    transform.left = static_cast<float>(std::floor((nWidth - side) / 2 + 0.5));
    transform.top = static_cast<float>(std::floor((nHeight - side) / 2 + 0.5));
    return transform;
}

}  // namespace pictures
