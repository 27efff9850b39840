// lumbek-stroke-paint: how long the pane's stroke drawing takes natively,
// per character of a stroke data folder: its whole glyph painted into a
// pane at 96 and at 192 DPI, and a frame of its animation (half its
// strokes done, the next one half drawn). A native program (built by
// native/), not a test.
//
//   lumbek-stroke-paint FOLDER

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/stroke_json.h"
#include "pictures/stroke_painter.h"
#include "pictures/stroke_raster.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumbek-stroke-paint FOLDER\n");
        return 2;
    }
    std::vector<pictures::CharStrokes> characters;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1], error)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        pictures::CharStrokes strokes;
        if (pictures::ReadStrokeJson(text.data(), text.size(), &strokes) == pictures::StrokeRefusal::None)
            characters.push_back(std::move(strokes));
    }
    if (characters.empty()) {
        std::fprintf(stderr, "lumbek-stroke-paint: no stroke files in %s\n", argv[1]);
        return 1;
    }
    struct Pane {
        int nDpi, nWidth, nHeight;
    };
    for (const Pane& pane : {Pane{96, 313, 91}, Pane{192, 626, 182}}) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(pane.nWidth) * pane.nHeight * 4);
        const pictures::BgraBuffer buffer{pixels.data(), pane.nWidth, pane.nHeight,
                                          static_cast<size_t>(pane.nWidth) * 4};
        const auto transform = pictures::PaneTransform(pane.nWidth, pane.nHeight, pane.nDpi);
        for (bool bFrame : {false, true}) {
            const auto start = std::chrono::steady_clock::now();
            for (const auto& strokes : characters) {
                std::fill(pixels.begin(), pixels.end(), 0xFF);
                const size_t nDone = bFrame ? strokes.strokes.size() / 2 : strokes.strokes.size();
                const float nLength = bFrame ? pictures::MedianLength(strokes.strokes[nDone]) / 2 : 0;
                pictures::PaintStrokes(strokes, transform, {nDone, nLength}, {}, buffer);
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("%d DPI, %d x %d, %s: %.1f us a character (%zu characters)\n", pane.nDpi, pane.nWidth,
                        pane.nHeight, bFrame ? "an animation frame" : "the whole glyph",
                        seconds * 1e6 / characters.size(), characters.size());
        }
    }
    return 0;
}
