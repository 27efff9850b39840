// The dialog end to end through bin/lumbek.dll, as a host and a person meet
// it (the tests' host harness): opening to the first painted pane, and one
// lookup from Enter to the new picture on the pane.

#include "bench/sections.h"

#include <cstdio>

#include "bench/bench_files.h"
#include "res/resource.h"
#include "tests/support/host_harness.h"

namespace bench {

namespace {

using test_support::DialogDriver;

// A pixel of a character's picture that is drawn (not of the transparent
// top-left colour) where the other character's picture is transparent:
// seeing it on the pane tells that this picture has arrived.
struct Marker {
    POINT at = {-1, -1};  // in the picture
    COLORREF colour = CLR_INVALID;
};

// A decoded picture read pixel by pixel.
class DecodedPicture {
public:
    explicit DecodedPicture(const std::vector<unsigned char>& gif) : m_surface(DecodeGif(gif)) {}

    SIZE Size() const { return m_surface.Size(); }
    COLORREF At(int x, int y) const { return GetPixel(m_surface.Dc(), x, y); }
    bool Drawn(int x, int y) const { return At(x, y) != At(0, 0); }

private:
    Surface m_surface;
};

Marker FindMarker(const DecodedPicture& picture, const DecodedPicture& other)
{
    Marker marker;
    for (int y = 0; y < picture.Size().cy && marker.at.x < 0; ++y) {
        for (int x = 0; x < picture.Size().cx; ++x) {
            // Dark, so that it can be neither hatch nor the white between.
            const COLORREF colour = picture.At(x, y);
            if (picture.Drawn(x, y) && !other.Drawn(x, y) && GetRValue(colour) < 128) {
                marker = {{x, y}, colour};
                break;
            }
        }
    }
    return marker;
}

// Whether the pane shows the marker, the picture centred in its inside.
bool PaneShows(const DialogDriver& driver, SIZE picture, const Marker& marker)
{
    HWND hPane = driver.Item(IDC_PICTURE);
    RECT rc{};
    GetClientRect(hPane, &rc);
    const int x = 1 + (rc.right - 2) / 2 - picture.cx / 2 + marker.at.x;
    const int y = 1 + (rc.bottom - 2) / 2 - picture.cy / 2 + marker.at.y;
    HDC hDC = GetDC(hPane);
    const COLORREF colour = GetPixel(hDC, x, y);
    ReleaseDC(hPane, hDC);
    return colour == marker.colour;
}

bool WaitForPane(const DialogDriver& driver, SIZE picture, const Marker& marker)
{
    const double deadline = Seconds() + 5;
    while (!PaneShows(driver, picture, marker)) {
        if (Seconds() > deadline)
            return false;
        Sleep(0);
    }
    return true;
}

}  // namespace

void DialogBench(const Options& options)
{
    const BenchLibrary& library = GetBenchLibrary(options);
    const test_support::PluginModule plugin;
    if (!library.ok || plugin.Query() == nullptr) {
        std::printf("dialog: no library or no plug-in\n\n");
        return;
    }
    // Two characters whose pictures can be told apart on the pane.
    size_t a = 0;
    size_t b = 1;
    Marker markerA;
    Marker markerB;
    for (; b < library.chars.size(); ++a, ++b) {
        const DecodedPicture pictureA(library.gifs[a]);
        const DecodedPicture pictureB(library.gifs[b]);
        markerA = FindMarker(pictureA, pictureB);
        markerB = FindMarker(pictureB, pictureA);
        if (markerA.at.x >= 0 && markerB.at.x >= 0)
            break;
    }
    const DecodedPicture picture(library.gifs[a]);
    const SIZE size = picture.Size();
    const wchar_t szA[2] = {library.chars[a], 0};
    const wchar_t szB[2] = {library.chars[b], 0};
    static const char kDescription[] = "\xD3\xC0";

    test_support::HostWindow host;
    const int nOpens = std::max(5, options.nRepetitions / 4);
    std::vector<double> toShown;
    std::vector<double> toPainted;
    for (int i = 0; i < nOpens; ++i) {
        double start = 0;
        double shown = 0;
        double painted = 0;
        test_support::RunHostCall(
            [&] {
                start = Seconds();
                return plugin.Query()(host.Hwnd(), szA, kDescription, library.basePath.c_str());
            },
            [&](DialogDriver& driver) {
                shown = Seconds();
                if (WaitForPane(driver, size, markerA))
                    painted = Seconds();
                test_support::CloseWithEscape(driver);
            });
        if (painted > 0) {
            toShown.push_back(shown - start);
            toPainted.push_back(painted - start);
        }
    }
    PrintSamples("dialog opening through query, in library mode (per dialog)",
                 {{"query called -> dialog seen by the driver", toShown},
                  {"query called -> first picture on the pane", toPainted}});

    std::vector<double> lookups;
    const int nLookups = options.nRepetitions * 2;
    test_support::RunHostCall(
        [&] { return plugin.Query()(host.Hwnd(), szA, kDescription, library.basePath.c_str()); },
        [&](DialogDriver& driver) {
            if (!WaitForPane(driver, size, markerA))
                return test_support::CloseWithEscape(driver);
            HWND hEdit = driver.Item(IDC_CHAR);
            for (int i = 0; i < nLookups; ++i) {
                const bool bToB = i % 2 == 0;
                SendMessageTimeoutW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bToB ? szB : szA), SMTO_NORMAL,
                                    2000, nullptr);
                const double start = Seconds();
                driver.PressKey(VK_RETURN);
                if (!WaitForPane(driver, size, bToB ? markerB : markerA))
                    break;
                lookups.push_back(Seconds() - start);
            }
            test_support::CloseWithEscape(driver);
        });
    PrintSamples("lookup in an open dialog, two library characters in turn (per lookup)",
                 {{"Enter posted -> new picture on the pane", lookups}});
}

}  // namespace bench
