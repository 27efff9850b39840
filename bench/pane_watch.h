#pragma once
// Seeing a picture arrive on the dialog's pane, as a person would: one dark
// pixel of it that the hatch, and another picture, never show there.

#include <windows.h>

#include <vector>

#include "bench/bench_files.h"
#include "tests/support/host_harness.h"

namespace bench {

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

// A dark drawn pixel of picture where other, if given, is transparent.
Marker FindMarker(const DecodedPicture& picture, const DecodedPicture* pOther);

// Waits up to 5 s for the pane to show the marker of a picture of this size,
// centred in the pane's inside.
bool WaitForPane(const test_support::DialogDriver& driver, SIZE picture, const Marker& marker);

}  // namespace bench
