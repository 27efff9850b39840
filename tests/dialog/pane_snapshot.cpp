#include "tests/dialog/pane_snapshot.h"

#include "dialog/lookup_dialog.h"
#include "tests/support/pixels.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace pane_test {
namespace {

// The pane's hatch: a new DC's default colours, white gaps.
constexpr COLORREF kHatchColour = RGB(240, 240, 240);

// With a source the DIB holds a copy of it; without one it stays zeroed except where pFill is
// painted. A hatch brush is aligned to the memory DC's origin, so its pattern is counted from the
// image's top left corner and not from pFill's.
std::vector<COLORREF> ReadDib32(HDC hSource, int width, int height, const RECT* pFill, HBRUSH hFillBrush)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so pixel (x, y) is at y * width + x; at 32
    // bits the rows have no padding either.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hDib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hMemory = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hMemory, hDib);
    if (hSource != nullptr)
        BitBlt(hMemory, 0, 0, width, height, hSource, 0, 0, SRCCOPY);
    if (pFill != nullptr)
        FillRect(hMemory, pFill, hFillBrush);
    // GDI may batch its drawing; the bits must not be read directly before the batch is flushed.
    GdiFlush();
    std::vector<COLORREF> pixels(static_cast<size_t>(width) * height);
    const auto* pQuads = static_cast<const RGBQUAD*>(pBits);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = RGB(pQuads[i].rgbRed, pQuads[i].rgbGreen, pQuads[i].rgbBlue);
    // A bitmap cannot be deleted while a DC holds it, so the old one goes back first.
    SelectObject(hMemory, hOld);
    DeleteDC(hMemory);
    DeleteObject(hDib);
    return pixels;
}

}  // namespace

PaneImage ReadDC(HDC hDC, int width, int height)
{
    PaneImage image;
    image.width = width;
    image.height = height;
    image.pixels = ReadDib32(hDC, width, height, nullptr, nullptr);
    return image;
}

PaneImage ReadPane(HWND hPane)
{
    PaneImage image;
    RECT rc{};
    if (!GetClientRect(hPane, &rc) || rc.right <= 0 || rc.bottom <= 0)
        return image;
    HDC hPaneDC = GetDC(hPane);
    image = ReadDC(hPaneDC, rc.right, rc.bottom);
    ReleaseDC(hPane, hPaneDC);
    return image;
}

namespace {

constexpr UINT kReadPaneMessage = WM_APP + 17;
constexpr wchar_t kReaderClass[] = L"lumbek-test-pane-reader";

}  // namespace

// The class is registered once per process by the static, however many readers are made. Each
// reader has its own message-only window, which belongs to the constructing thread.
PaneReader::PaneReader()
{
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PaneReader::WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kReaderClass;
        return RegisterClassW(&wc);
    }();
    (void)atom;
    m_hWnd = CreateWindowExW(0, kReaderClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                             nullptr);
}

PaneReader::~PaneReader()
{
    if (m_hWnd != nullptr)
        DestroyWindow(m_hWnd);
}

PaneImage PaneReader::Read(HWND hPane) const
{
    PaneImage image;
    DWORD_PTR nResult = 0;
    SendMessageTimeoutW(m_hWnd, kReadPaneMessage, reinterpret_cast<WPARAM>(hPane), reinterpret_cast<LPARAM>(&image),
                        SMTO_NORMAL, 2000, &nResult);
    return image;
}

// Runs on the thread that constructed the reader, whichever thread calls Read. The parameters
// carry the pane's handle and a pointer to the caller's image, valid because both are in one
// process.
LRESULT CALLBACK PaneReader::WindowProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage != kReadPaneMessage)
        return DefWindowProcW(hWnd, nMessage, wParam, lParam);
    *reinterpret_cast<PaneImage*>(lParam) = ReadPane(reinterpret_cast<HWND>(wParam));
    return 1;
}

// Pane and picture are halved separately, each rounding down. A 41 x 21 pane has 39 x 19 inside,
// so a 40 x 20 picture starts at (1 + 19 - 20, 1 + 9 - 10) = (0, 0), on the ring. Larger pictures
// get a negative origin, so callers must clip.
POINT CentredOrigin(int paneWidth, int paneHeight, const FramedPicture& picture)
{
    const int cx = paneWidth - 2;
    const int cy = paneHeight - 2;
    return POINT{1 + cx / 2 - picture.width / 2, 1 + cy / 2 - picture.height / 2};
}

PaneImage ExpectedPane(const PaneImage& current, const FramedPicture* pPicture)
{
    PaneImage expected = current;
    const int w = current.width;
    const int h = current.height;
    const RECT rcInner = {1, 1, w - 1, h - 1};
    HBRUSH hHatch = CreateHatchBrush(HS_DIAGCROSS, kHatchColour);
    const std::vector<COLORREF> hatch = ReadDib32(nullptr, w, h, &rcInner, hHatch);
    DeleteObject(hHatch);
    for (int y = 1; y < h - 1; ++y) {
        for (int x = 1; x < w - 1; ++x)
            expected.At(x, y) = hatch[static_cast<size_t>(y) * w + x];
    }
    if (pPicture == nullptr)
        return expected;
    const POINT origin = CentredOrigin(w, h, *pPicture);
    const auto set = [&](int x, int y, COLORREF colour) {
        if (x >= 1 && x < w - 1 && y >= 1 && y < h - 1)
            expected.At(x, y) = colour;
    };
    const int nInset = pPicture->inset;
    for (int y = origin.y + nInset; y < origin.y + pPicture->height - nInset; ++y) {
        for (int x = origin.x + nInset; x < origin.x + pPicture->width - nInset; ++x) {
            const bool bMark = x - origin.x - nInset < pPicture->markSide && y - origin.y - nInset < pPicture->markSide;
            set(x, y, bMark ? pPicture->mark : pPicture->inner);
        }
    }
    if (pPicture->corner != CLR_INVALID)
        set(origin.x, origin.y, pPicture->corner);
    return expected;
}

std::wstring Differences(const PaneImage& actual, const PaneImage& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return L"size differs";
    std::wstring text;
    int count = 0;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (actual.At(x, y) == expected.At(x, y))
                continue;
            // Only the first five are spelled out, while the count goes on for the total. The hex
            // digits are a COLORREF's, blue first: RGB(0, 0, 128) prints as 800000.
            if (++count <= 5) {
                wchar_t line[80];
                swprintf(line, 80, L"(%d, %d) is %06lX, expected %06lX; ", x, y,
                         static_cast<unsigned long>(actual.At(x, y)), static_cast<unsigned long>(expected.At(x, y)));
                text += line;
            }
        }
    }
    if (count > 5)
        text += std::to_wstring(count) + L" pixels differ";
    return text;
}

RECT StandInBounds(const PaneImage& seen)
{
    // Starts inside out so that the first match sets all four sides. Right and bottom are
    // exclusive: a single pixel at (5, 7) gives {5, 7, 6, 8}. No match leaves left beyond right,
    // which becomes the empty rectangle.
    RECT rc = {seen.width, seen.height, 0, 0};
    for (int y = 0; y < seen.height; ++y) {
        for (int x = 0; x < seen.width; ++x) {
            if (seen.At(x, y) != kStandInColour)
                continue;
            rc.left = std::min<LONG>(rc.left, x);
            rc.top = std::min<LONG>(rc.top, y);
            rc.right = std::max<LONG>(rc.right, x + 1);
            rc.bottom = std::max<LONG>(rc.bottom, y + 1);
        }
    }
    return rc.left < rc.right ? rc : RECT{0, 0, 0, 0};
}

std::wstring StandInDifferences(const PaneImage& seen)
{
    // Where the glyph is not, the hatch alone; its own pixels are the muted
    // gray alone.
    PaneImage expected = ExpectedPane(seen, nullptr);
    // The glyph's shape is not checked, only its colour and its amount. In a 300 x 120 pane the
    // inside has 298 * 118 = 35,164 pixels, so at least 176 must be the glyph's.
    int nGlyph = 0;
    for (int y = 1; y + 1 < seen.height; ++y) {
        for (int x = 1; x + 1 < seen.width; ++x) {
            if (seen.At(x, y) == kStandInColour) {
                expected.At(x, y) = kStandInColour;
                ++nGlyph;
            }
        }
    }
    const std::wstring differences = Differences(seen, expected);
    if (!differences.empty())
        return differences;
    // A glyph, not a stray pixel: at least 0.5% of the inside.
    if (nGlyph * 200 < (seen.width - 2) * (seen.height - 2))
        return L"no stand-in glyph: " + std::to_wstring(nGlyph) + L" pixels of it";
    return L"";
}

namespace {

// Which target pixels a stretch of n pixels to m takes from the source
// pixels [first, last), as the platform stretches a mask, without
// filtering: found by stretching a strip that marks them.
std::vector<bool> StretchedStrip(int n, int m, int first, int last)
{
    std::vector<bool> marked(static_cast<size_t>(m), false);
    test_support::DibCanvas source(n, 1, 32);
    test_support::DibCanvas target(m, 1, 32);
    source.Fill(RGB(0, 0, 0));
    for (int x = first; x < last; ++x)
        SetPixel(source.Dc(), x, 0, RGB(255, 255, 255));
    // This mode repeats or drops whole pixels and never mixes them, so each target pixel is
    // exactly black or white. Stretching 40 to 80 with 4 to 35 marked marks 8 to 71.
    SetStretchBltMode(target.Dc(), COLORONCOLOR);
    StretchBlt(target.Dc(), 0, 0, m, 1, source.Dc(), 0, 0, n, 1, SRCCOPY);
    for (int x = 0; x < m; ++x)
        marked[static_cast<size_t>(x)] = GetPixel(target.Dc(), x, 0) == RGB(255, 255, 255);
    return marked;
}

}  // namespace

std::wstring ScaledPictureDifferences(const PaneImage& seen, const FramedPicture& picture, int dpi)
{
    const int dw = MulDiv(picture.width, dpi, 96);
    const int dh = MulDiv(picture.height, dpi, 96);
    // Centred by the scaled size: at 120 DPI a 40 x 20 picture becomes 50 x 25 and starts at (1 +
    // 149 - 25, 1 + 59 - 12) = (125, 48) in a 300 x 120 pane.
    const int px = 1 + (seen.width - 2) / 2 - dw / 2;
    const int py = 1 + (seen.height - 2) / 2 - dh / 2;
    const std::vector<bool> columns = StretchedStrip(picture.width, dw, picture.inset, picture.width - picture.inset);
    const std::vector<bool> rows = StretchedStrip(picture.height, dh, picture.inset, picture.height - picture.inset);
    // True at 96 and 192 DPI, where every pixel must be exact; 120 and 144 allow blending.
    const bool bWhole = dpi % 96 == 0;
    const COLORREF inner = picture.inner;
    PaneImage expected = ExpectedPane(seen, nullptr);
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            const int tx = px + x;
            const int ty = py + y;
            if (!columns[static_cast<size_t>(x)] || !rows[static_cast<size_t>(y)] || tx < 1 || ty < 1 ||
                tx >= seen.width - 1 || ty >= seen.height - 1)
                continue;
            // A filter may blend the edge with the white the frame became:
            // each channel then lies between the inner colour's and white.
            const COLORREF c = seen.At(tx, ty);
            auto between = [](int v, int from) { return v >= std::min(from, 255) && v <= 255; };
            const bool bBlend = between(GetRValue(c), GetRValue(inner)) && between(GetGValue(c), GetGValue(inner)) &&
                                between(GetBValue(c), GetBValue(inner));
            // Accepting a blend means expecting the very colour seen. Anything out of range is
            // expected to be the inner colour, so Differences reports it.
            expected.At(tx, ty) = bWhole || !bBlend ? inner : c;
        }
    }
    // Blending admits white, so a picture washed out altogether could match; its middle, far from
    // the frame, must therefore be exact.
    if (seen.At(px + dw / 2, py + dh / 2) != inner)
        return L"not the inner colour in the picture's middle";
    return Differences(seen, expected);
}

}  // namespace pane_test
