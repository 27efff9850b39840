#include "pictures/stroke_svg.h"

#include <cstdio>

#include "pictures/stroke_json.h"

namespace pictures {

std::string WriteStrokeSvg(const CharStrokes& strokes, int nSidePixels, std::uint32_t ink)
{
    const std::string side = std::to_string(nSidePixels > 0 ? nSidePixels : 1);
    char colour[8];
    std::snprintf(colour, sizeof(colour), "#%06X", static_cast<unsigned>(ink & 0xFFFFFF));
    // The frame's y points up from its baseline: flipped about it.
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + std::to_string(kStrokeFrameUnits) + " " +
        std::to_string(kStrokeFrameUnits) + "\">\n<g transform=\"matrix(1 0 0 -1 0 " +
        std::to_string(kStrokeFrameBaseline) + ")\" fill=\"" + colour + "\" fill-rule=\"nonzero\">\n";
    for (const Stroke& stroke : strokes.strokes)
        svg += "<path d=\"" + WriteOutlinePath(stroke.outline) + "\"/>\n";
    svg += "</g>\n</svg>\n";
    return svg;
}

}  // namespace pictures
