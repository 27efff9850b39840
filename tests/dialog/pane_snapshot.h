#pragma once
// What the picture pane shows, read back from a DC (a memory DC it was
// painted into, or its window DC), and what it should show: the platform's
// own hatch brush on white with a framed fixture picture centred on it.

#include <windows.h>

#include <string>
#include <vector>

namespace pane_test {

struct PaneImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;  // row by row, top-down

    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    COLORREF& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// (0, 0)-(width, height) of a DC as it holds it now.
PaneImage ReadDC(HDC hDC, int width, int height);

// The pane's client area as its window surface holds it now. Read on the
// thread that owns the pane: under Wine a window DC got by another thread
// does not show the window's own surface.
PaneImage ReadPane(HWND hPane);

// Reads the pane on the thread that made the reader (the dialog's thread,
// which pumps messages inside its modal loop) for a driver thread.
class PaneReader {
public:
    PaneReader();
    ~PaneReader();
    PaneReader(const PaneReader&) = delete;
    PaneReader& operator=(const PaneReader&) = delete;

    PaneImage Read(HWND hPane) const;

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
};

// A framed fixture: a frame of the transparent colour around an inner
// rectangle of one colour, inset pixels from each edge; optionally a square
// mark of another colour in the inner rectangle's top-left corner, and a
// top-left pixel that is not the transparent colour.
struct FramedPicture {
    int width;
    int height;
    int inset;
    COLORREF inner;
    int markSide = 0;
    COLORREF mark = 0;
    COLORREF corner = CLR_INVALID;  // the transparent colour when CLR_INVALID
};

// The framed fixtures the pane tests show: a magenta frame (their top-left
// colour, so transparent) around an inner rectangle.
inline const FramedPicture kFramed40x20 = {40, 20, 4, RGB(0, 0, 128)};
inline const FramedPicture kFramed600x300 = {600, 300, 20, RGB(128, 0, 0)};

// The inside (1, 1)..(w - 2, h - 2) as the pane must show it: the hatch, and
// the picture's inner rectangle (with its mark and corner) centred, cut at
// the inside's edges. Without a
// picture, the hatch alone. The outer ring is copied from `current`.
PaneImage ExpectedPane(const PaneImage& current, const FramedPicture* pPicture);

// Where the picture's top-left corner lands in a pane of this size.
POINT CentredOrigin(int paneWidth, int paneHeight, const FramedPicture& picture);

// Empty when the pane shows the framed picture scaled from 96 DPI to dpi and
// centred: its transparent frame the hatch, exactly the pixels that the
// platform's unfiltered stretch of the frame gives; its inside the inner
// colour, at scales that are not whole also blends of it with white.
std::wstring ScaledPictureDifferences(const PaneImage& seen, const FramedPicture& picture, int dpi);

// Empty when the pane shows the stand-in glyph: the hatch, and pixels of
// kStandInColour alone covering at least 0.5% of the inside; else what differs.
std::wstring StandInDifferences(const PaneImage& seen);
// The bounding box of the stand-in glyph's pixels, empty without any.
RECT StandInBounds(const PaneImage& seen);

// Empty when equal, else the first differing pixels.
std::wstring Differences(const PaneImage& actual, const PaneImage& expected);

}  // namespace pane_test
