// The strokes as SVG for the clipboard: the markup pinned for a small
// character, its size and colour as asked.

#include <gtest/gtest.h>

#include <string>

#include "pictures/stroke_json.h"
#include "pictures/stroke_svg.h"

namespace {

TEST(StrokeSvg, WritesEachStrokeAsAPathInTheFrame)
{
    const std::string text = "{\"strokes\": [\"M 100 600 L 900 600 L 900 500.5 L 100 500 Z\", \"M 450 850 Q 500 "
                             "900 550 850 C 560 400 540 0 450 -100 Z\"], \"medians\": [[[150, 550], [850, 550]], "
                             "[[500, 800], [500, -50]]]}";
    pictures::CharStrokes strokes;
    ASSERT_EQ(pictures::StrokeRefusal::None, pictures::ReadStrokeJson(text.data(), text.size(), &strokes));
    EXPECT_EQ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"80\" height=\"80\" viewBox=\"0 0 1024 1024\">\n"
              "<g transform=\"matrix(1 0 0 -1 0 900)\" fill=\"#000000\" fill-rule=\"nonzero\">\n"
              "<path d=\"M 100 600 L 900 600 L 900 500.5 L 100 500 Z\"/>\n"
              "<path d=\"M 450 850 Q 500 900 550 850 C 560 400 540 0 450 -100 Z\"/>\n"
              "</g>\n</svg>\n",
              pictures::WriteStrokeSvg(strokes, 80, 0x000000));
    const std::string large = pictures::WriteStrokeSvg(strokes, 160, 0xC8281E);
    EXPECT_NE(std::string::npos, large.find(" width=\"160\" height=\"160\" "));
    EXPECT_NE(std::string::npos, large.find(" fill=\"#C8281E\" "));
    EXPECT_NE(std::string::npos, pictures::WriteStrokeSvg(strokes, 0, 0).find(" width=\"1\" height=\"1\" "));
}

}  // namespace
