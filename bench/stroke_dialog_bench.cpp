// The dialog's open through bin/lumbek.dll to the first stroke frame on the
// pane, against today's open to the first GIF picture, side by side: the
// same library, once with the character's strokes beside its GIF.

#include "bench/sections.h"

#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_files.h"
#include "bench/pane_watch.h"
#include "dialog/window_dpi.h"
#include "lumbek.h"
#include "pictures/library_format.h"
#include "pictures/stroke_codec.h"
#include "pictures/stroke_json.h"
#include "pictures/stroke_transform.h"
#include "res/resource.h"
#include "tests/support/host_harness.h"
#include "tests/support/picture_fixtures.h"

namespace bench {

namespace {

using test_support::DialogDriver;

bool ReadJson(const std::wstring& path, pictures::CharStrokes* pStrokes)
{
    std::string bytes;
    if (FILE* pFile = _wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        size_t nRead = 0;
        while ((nRead = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0 && bytes.size() <= pictures::kMaxStrokeJsonBytes)
            bytes.append(buffer, nRead);
        std::fclose(pFile);
    }
    return !bytes.empty() &&
           pictures::ReadStrokeJson(bytes.data(), bytes.size(), pStrokes) == pictures::StrokeRefusal::None;
}

// Whether the pane shows a stroke at a point inside it (the middle of its
// median): whatever the frame, something other than the hatch's grey and
// white is drawn there.
bool PaneShowsStrokes(const DialogDriver& driver, const pictures::StrokePoint& at)
{
    HWND hPane = driver.Item(IDC_PICTURE);
    RECT rc{};
    GetClientRect(hPane, &rc);
    const UINT nDpi = WindowDpi(GetParent(hPane));
    const pictures::FrameToPixels t = pictures::PaneTransform(rc.right - 2, rc.bottom - 2, static_cast<int>(nDpi));
    const pictures::RasterPoint p = t(at);
    HDC hDC = GetDC(hPane);
    const COLORREF colour = GetPixel(hDC, 1 + static_cast<int>(p.x), 1 + static_cast<int>(p.y));
    ReleaseDC(hPane, hDC);
    return colour != CLR_INVALID && colour != RGB(240, 240, 240) && colour != RGB(255, 255, 255);
}

template <typename Seen>
bool WaitFor(Seen seen)
{
    const double deadline = Seconds() + 5;
    while (!seen()) {
        if (Seconds() > deadline)
            return false;
        Sleep(0);
    }
    return true;
}

}  // namespace

void StrokeDialogBench(const Options& options)
{
    const BenchLibrary& library = GetBenchLibrary(options);
    const test_support::PluginModule plugin;
    pictures::CharStrokes strokes;
    // 永: five strokes of every kind, the character the demo opens with.
    const std::wstring strokePath = options.picturesFolder + L"\\..\\strokes\\U+6C38.json";
    if (!library.ok || plugin.Query() == nullptr || !ReadJson(strokePath, &strokes)) {
        std::printf("stroke_open: no library, plug-in or strokes (%ls)\n\n", strokePath.c_str());
        return;
    }
    const size_t a = library.chars.size() / 2;
    const wchar_t szA[2] = {library.chars[a], 0};
    const DecodedPicture picture(library.gifs[a]);
    const SIZE size = picture.Size();
    const Marker marker = FindMarker(picture, nullptr);

    // The same library twice, each rewritten by one resource update (which
    // lays the file out anew): with the strokes beside the character's GIF,
    // and with the GIF written again as it was.
    const test_support::ScratchFolder strokeBase;
    const test_support::ScratchFolder gifBase;
    const auto copyOf = [&](const test_support::ScratchFolder& base) {
        base.MakeFolder(LUMBEK_PLUGIN_FOLDER);
        const std::wstring path = base.Path() + L"\\" LUMBEK_PLUGIN_FOLDER L"\\" LUMBEK_PICTURE_LIBRARY;
        return CopyFileW(library.libraryPath.c_str(), path.c_str(), FALSE) ? path : std::wstring();
    };
    const std::wstring strokeLibrary = copyOf(strokeBase);
    const std::wstring gifLibrary = copyOf(gifBase);
    const std::vector<std::uint8_t> coded = pictures::EncodeStrokes(strokes);
    const std::vector<unsigned char>& gif = library.gifs[a];
    if (strokeLibrary.empty() || gifLibrary.empty() ||
        !test_support::SetLibraryResource(strokeLibrary, pictures::kStrokeType, pictures::PictureResourceId(a),
                                          std::string(coded.begin(), coded.end())) ||
        !test_support::SetLibraryResource(gifLibrary, pictures::kPictureType, pictures::PictureResourceId(a),
                                          std::string(gif.begin(), gif.end()))) {
        std::printf("stroke_open: the library with strokes could not be made\n\n");
        return;
    }
    // The middle of the longest stroke's median.
    const pictures::Stroke* pLongest = &strokes.strokes[0];
    for (const pictures::Stroke& stroke : strokes.strokes) {
        if (stroke.median.size() > pLongest->median.size())
            pLongest = &stroke;
    }
    const pictures::StrokePoint firstPoint = pLongest->median[pLongest->median.size() / 2];
    static const char kDescription[] = "\xD3\xC0";
    test_support::HostWindow host;

    // One dialog opened and closed; the seconds from the call to what the
    // driver saw, or a second when it saw nothing (shown in the figures).
    const auto openTo = [&](const std::wstring& base, const std::function<bool(const DialogDriver&)>& shown) {
        double start = 0;
        double seen = 0;
        test_support::RunHostCall(
            [&] {
                start = Seconds();
                return plugin.Query()(host.Hwnd(), szA, kDescription, base.c_str());
            },
            [&](DialogDriver& driver) {
                if (WaitFor([&] { return shown(driver); }))
                    seen = Seconds();
                test_support::CloseWithEscape(driver);
            });
        return seen > 0 ? seen - start : 1.0;
    };

    Comparison comparison;
    comparison.title = "query called -> first picture on the pane, library mode (per dialog)";
    comparison.nRepetitions = std::max(5, options.nRepetitions / 4);
    comparison.goal = 1.2;
    Contender strokeContender;
    strokeContender.label = "first stroke frame (strokes beside the GIF)";
    strokeContender.timedRun = [&] {
        return openTo(strokeBase.Path(), [&](const DialogDriver& d) { return PaneShowsStrokes(d, firstPoint); });
    };
    Contender gifContender;
    gifContender.label = "first GIF picture (the same library without strokes)";
    gifContender.timedRun = [&] {
        return openTo(gifBase.Path(), [&](const DialogDriver& d) { return WaitForPane(d, size, marker); });
    };
    comparison.contenders.push_back(strokeContender);
    comparison.contenders.push_back(gifContender);
    Run(comparison, options);
}

}  // namespace bench
