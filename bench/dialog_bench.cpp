// The dialog end to end through bin/lumbek.dll, as a host and a person meet
// it (the tests' host harness): opening to the first painted pane, and one
// lookup from Enter to the new picture on the pane.

#include "bench/sections.h"

#include <cstdio>

#include "bench/bench_files.h"
#include "bench/pane_watch.h"
#include "res/resource.h"
#include "tests/support/host_harness.h"

namespace bench {

using test_support::DialogDriver;

// Takes two measurements through RunHostCall, whose first function makes the blocking query call
// and whose second drives the dialog that it opens: first many dialogs, each timed to its first
// picture, then many lookups within one dialog.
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
    // Tries neighbours, (0, 1), then (1, 2) and so on, until each picture has a marker that tells
    // it from the other. A negative x means that none was found.
    for (; b < library.chars.size(); ++a, ++b) {
        const DecodedPicture pictureA(library.gifs[a]);
        const DecodedPicture pictureB(library.gifs[b]);
        markerA = FindMarker(pictureA, &pictureB);
        markerB = FindMarker(pictureB, &pictureA);
        if (markerA.at.x >= 0 && markerB.at.x >= 0)
            break;
    }
    const DecodedPicture picture(library.gifs[a]);
    const SIZE size = picture.Size();
    const wchar_t szA[2] = {library.chars[a], 0};
    const wchar_t szB[2] = {library.chars[b], 0};
    static const char kDescription[] = "\xD3\xC0";

    test_support::HostWindow host;
    // A quarter of the repetitions, but at least 5: 40 give 10 openings, 8 give 5.
    const int nOpens = std::max(5, options.nRepetitions / 4);
    std::vector<double> toShown;
    std::vector<double> toPainted;
    for (int i = 0; i < nOpens; ++i) {
        double start = 0;
        double shown = 0;
        double painted = 0;
        test_support::RunHostCall(
            [&] {
                // Read inside the call, right before query, so that the harness's own preparations
                // are not timed.
                start = Seconds();
                return plugin.Query()(host.Hwnd(), szA, kDescription, library.basePath.c_str());
            },
            [&](DialogDriver& driver) {
                shown = Seconds();
                // If the picture does not appear, painted stays 0 and this opening is left out of
                // both lists, which keeps them equally long.
                if (WaitForPane(driver, size, markerA))
                    painted = Seconds();
                // Done in either case: query returns once the dialog is closed.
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
            // The first picture must be up before the first lookup, or its late painting would
            // fall into that lookup's time.
            if (!WaitForPane(driver, size, markerA))
                return test_support::CloseWithEscape(driver);
            HWND hEdit = driver.Item(IDC_CHAR);
            for (int i = 0; i < nLookups; ++i) {
                // The dialog opened on A, so even turns ask for B and odd ones for A. Each lookup
                // thus changes the picture, and the one still on the pane cannot pass for the
                // result.
                const bool bToB = i % 2 == 0;
                // The text is set before the clock starts, so the sample covers the lookup from
                // Enter on and not the typing.
                SendMessageTimeoutW(hEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(bToB ? szB : szA), SMTO_NORMAL,
                                    2000, nullptr);
                const double start = Seconds();
                driver.PressKey(VK_RETURN);
                // A missing picture ends the series; the lookups timed until then are still
                // printed.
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
