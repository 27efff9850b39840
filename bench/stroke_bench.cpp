// One frame of a stroke animation drawn into the pane, against one Draw of
// a 64x64 still picture into the same pane, at 96 and at 192 DPI: the
// stroke pane's cost per frame, measured side by side.

#include "bench/sections.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "dialog/stroke_drawing.h"
#include "image/image_holder.h"
#include "pictures/stroke_animation.h"
#include "pictures/stroke_json.h"

namespace bench {

namespace {

// A character's strokes from the sample library's stroke files.
bool ReadStrokeFile(const std::wstring& path, pictures::CharStrokes* pStrokes)
{
    std::string bytes;
    if (FILE* pFile = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t nRead = 0;
        while ((nRead = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0 && bytes.size() < pictures::kMaxStrokeJsonBytes)
            bytes.append(buffer, nRead);
        std::fclose(pFile);
    }
    return !bytes.empty() &&
           pictures::ReadStrokeJson(bytes.data(), bytes.size(), pStrokes) == pictures::StrokeRefusal::None;
}

HBITMAP MakeScreenCompatible(int width, int height)
{
    HDC hScreen = GetDC(nullptr);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, width, height);
    ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

}  // namespace

void StrokeBench(const Options& options)
{
    const BenchLibrary& library = GetBenchLibrary(options);
    pictures::CharStrokes strokes;
    // 永: five strokes of every kind, the character the demo opens with.
    const std::wstring strokePath = options.picturesFolder + L"\\..\\strokes\\U+6C38.json";
    if (!library.ok || !ReadStrokeFile(strokePath, &strokes)) {
        std::printf("strokes: no pictures or strokes (%ls)\n\n", strokePath.c_str());
        return;
    }
    const Surface picture(DecodeGif(library.gifs[library.gifs.size() / 2]));
    const SIZE size = picture.Size();
    CNivImage image;
    image.Attach(picture.Bitmap(), IMG_BITMAP);

    pictures::StrokeAnimation animation(strokes);
    animation.Timeline().Play(0);
    // Halfway through the character: strokes done, one being drawn, the
    // rest to come, each drawn in its own colour.
    const pictures::StrokeProgress frame = animation.ProgressAt(animation.Timeline().TotalMs() / 2);

    for (const int nDpi : {96, 192}) {
        // The pane's inside at the default dialog font (313 x 91 at 96 DPI).
        const int w = 313 * nDpi / 96;
        const int h = 91 * nDpi / 96;
        Surface pane(MakeScreenCompatible(w + 2, h + 2));
        CDC dcPane(pane.Dc());
        const RECT rcInner = {1, 1, 1 + w, 1 + h};
        char title[160];
        std::snprintf(title, sizeof(title),
                      "one stroke frame of U+6C38 at %d DPI (%dx%d) against one Draw of a %ldx%ld still (per frame)",
                      nDpi, w, h, size.cx, size.cy);
        Comparison comparison;
        comparison.title = title;
        comparison.nCallsPerRepetition = 20;
        comparison.goal = nDpi == 96 ? 3.0 : 8.0;
        comparison.contenders.push_back(
            {"DrawStrokes, mid-character", [&] { Consume(DrawStrokes(dcPane, rcInner, strokes, frame, nDpi)); }});
        comparison.contenders.push_back({"CNivImage::Draw of the still at 96 DPI", [&] {
                                             image.Draw(&dcPane, 1, 1, w, h, DRAW_CENTER | DRAW_TRANSPARENT);
                                             SelectClipRgn(pane.Dc(), nullptr);
                                         }});
        comparison.contenders.push_back({"DrawStrokes, the whole character", [&] {
                                             Consume(DrawStrokes(dcPane, rcInner, strokes, animation.Whole(), nDpi));
                                         }});
        Run(comparison, options);
    }
    image.Attach(nullptr, 0);
}

}  // namespace bench
