/*
 * Detects the moment a given picture becomes visible in the dialog by watching one pixel.
 * FindMarker picks that pixel from the decoded picture, and WaitForPane then polls PaneShows,
 * which reads the same spot back from the screen, until the colours match or time runs out.
 */
#include "bench/pane_watch.h"

#include "bench/bench.h"
#include "res/resource.h"

namespace bench {
namespace {

// Whether the pane shows the marker, the picture centred in its inside.
bool PaneShows(const test_support::DialogDriver& driver, SIZE picture, const Marker& marker)
{
    HWND hPane = driver.Item(IDC_PICTURE);
    RECT rc{};
    GetClientRect(hPane, &rc);
    // The 1 and the 2 leave out a one-pixel border on both sides. With a client width of 208, a
    // picture 64 wide and a marker at 5, x is 1 + 103 - 32 + 5 = 77.
    const int x = 1 + (rc.right - 2) / 2 - picture.cx / 2 + marker.at.x;
    const int y = 1 + (rc.bottom - 2) / 2 - picture.cy / 2 + marker.at.y;
    HDC hDC = GetDC(hPane);
    const COLORREF colour = GetPixel(hDC, x, y);
    ReleaseDC(hPane, hDC);
    return colour == marker.colour;
}

}  // namespace

Marker FindMarker(const DecodedPicture& picture, const DecodedPicture* pOther)
{
    Marker marker;
    // The break leaves just the inner loop; the test on marker.at.x ends the outer one. With no
    // match the marker keeps its defaults, (-1, -1) and CLR_INVALID.
    for (int y = 0; y < picture.Size().cy && marker.at.x < 0; ++y) {
        for (int x = 0; x < picture.Size().cx; ++x) {
            // Dark, so that it can be neither hatch nor the white between.
            const COLORREF colour = picture.At(x, y);
            if (picture.Drawn(x, y) && (pOther == nullptr || !pOther->Drawn(x, y)) && GetRValue(colour) < 128) {
                marker = {{x, y}, colour};
                break;
            }
        }
    }
    return marker;
}

bool WaitForPane(const test_support::DialogDriver& driver, SIZE picture, const Marker& marker)
{
    const double deadline = Seconds() + 5;
    while (!PaneShows(driver, picture, marker)) {
        if (Seconds() > deadline)
            return false;
        // Yields without a set delay, so that the polling adds little to the time being measured.
        Sleep(0);
    }
    return true;
}

}  // namespace bench
