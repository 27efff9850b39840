// The image holder's drawing against the platform's own: Draw with
// DRAW_CENTER | DRAW_TRANSPARENT against TransparentBlt and against one
// BitBlt of the same picture over the same background, and MakeGrayCopy
// against the CopyImage that it starts with; and a large picture repainted
// scaled at a high DPI, against the whole picture stretched.

#include "bench/sections.h"

#include <algorithm>
#include <cstdio>

#include "bench/bench_files.h"
#include "image/image_holder.h"

namespace bench {

namespace {

// What the dialog's pane composes on: a bitmap compatible with a window DC,
// filled with the light cross-hatch.
HBITMAP MakePane(int width, int height)
{
    HDC hScreen = GetDC(nullptr);
    HBITMAP hBitmap = CreateCompatibleBitmap(hScreen, width, height);
    ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

HBITMAP MakeColourField(int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    auto* pPixels = static_cast<DWORD*>(pBits);
    for (int y = 0; pPixels != nullptr && y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pPixels[y * width + x] = static_cast<DWORD>((x * 255 / width) | ((y * 255 / height) << 8) | ((x ^ y) & 0xFF) << 16);
    }
    return hBitmap;
}

// The scaled drawing as it was: the whole picture's mask, the whole
// picture stretched to its scaled size, then the three blits, clipped to
// the rectangle. Kept here to measure against.
void StretchWholePicture(HDC hTarget, HDC hPicture, SIZE size, COLORREF clrKey, int x, int y, int cx, int cy,
                         int nNumerator, int nDenominator)
{
    const int w = size.cx;
    const int h = size.cy;
    const int dw = MulDiv(w, nNumerator, nDenominator);
    const int dh = MulDiv(h, nNumerator, nDenominator);
    const int px = x + cx / 2 - dw / 2;
    const int py = y + cy / 2 - dh / 2;
    HDC hMask = CreateCompatibleDC(hTarget);
    HDC hScaled = CreateCompatibleDC(hTarget);
    HDC hScaledMask = CreateCompatibleDC(hTarget);
    HBITMAP bmMask = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP bmScaled = CreateCompatibleBitmap(hTarget, dw, dh);
    HBITMAP bmScaledMask = CreateBitmap(dw, dh, 1, 1, nullptr);
    HGDIOBJ hOldMask = SelectObject(hMask, bmMask);
    HGDIOBJ hOldScaled = SelectObject(hScaled, bmScaled);
    HGDIOBJ hOldScaledMask = SelectObject(hScaledMask, bmScaledMask);
    const COLORREF clrOldBk = SetBkColor(hPicture, clrKey);
    BitBlt(hMask, 0, 0, w, h, hPicture, 0, 0, SRCCOPY);
    SetBkColor(hPicture, clrOldBk);
    SetStretchBltMode(hScaled, COLORONCOLOR);
    StretchBlt(hScaled, 0, 0, dw, dh, hPicture, 0, 0, w, h, SRCCOPY);
    SetStretchBltMode(hScaledMask, COLORONCOLOR);
    StretchBlt(hScaledMask, 0, 0, dw, dh, hMask, 0, 0, w, h, SRCCOPY);
    const int nSaved = SaveDC(hTarget);
    IntersectClipRect(hTarget, x, y, x + cx, y + cy);
    SetBkColor(hTarget, RGB(255, 255, 255));
    SetTextColor(hTarget, RGB(0, 0, 0));
    BitBlt(hTarget, px, py, dw, dh, hScaled, 0, 0, SRCINVERT);
    BitBlt(hTarget, px, py, dw, dh, hScaledMask, 0, 0, SRCAND);
    BitBlt(hTarget, px, py, dw, dh, hScaled, 0, 0, SRCINVERT);
    RestoreDC(hTarget, nSaved);
    SelectObject(hScaledMask, hOldScaledMask);
    SelectObject(hScaled, hOldScaled);
    SelectObject(hMask, hOldMask);
    DeleteObject(bmScaledMask);
    DeleteObject(bmScaled);
    DeleteObject(bmMask);
    DeleteDC(hScaledMask);
    DeleteDC(hScaled);
    DeleteDC(hMask);
}

// A 1024 x 1024 picture repainted in the pane at a high DPI, at a whole
// factor: the visible part scaled against the whole picture stretched.
void ScaledRepaintBench(const Options& options)
{
    constexpr int kSide = 1024;
    Surface field(MakeColourField(kSide, kSide));
    const COLORREF clrKey = GetPixel(field.Dc(), 0, 0);
    for (const int nDpi : {480, 960}) {
        // The pane's 316 x 88 pixels at 96 DPI, at this DPI.
        const int nPaneWidth = MulDiv(316, nDpi, 96);
        const int nPaneHeight = MulDiv(88, nDpi, 96);
        Surface pane(MakePane(nPaneWidth, nPaneHeight));
        CDC dcPane(pane.Dc());
        CNivImage image;
        image.Attach(field.Bitmap(), IMG_BITMAP);
        image.m_clrTransparent = clrKey;
        const int cx = nPaneWidth - 2;
        const int cy = nPaneHeight - 2;
        // The biggest work bitmap of each: the visible part, the scaled picture.
        const int nScaled = MulDiv(kSide, nDpi, 96);
        char title[200];
        std::snprintf(title, sizeof(title),
                      "repaint of a %dx%d picture at %d DPI in a %dx%d pane (per repaint; goal at 480 DPI: 50 ms); "
                      "work bitmaps at most %dx%d against %dx%d",
                      kSide, kSide, nDpi, cx, cy, cx, std::min(cy, nScaled), nScaled, nScaled);
        Comparison scaled;
        scaled.title = title;
        scaled.nCallsPerRepetition = 1;
        scaled.nRepetitions = nDpi == 480 ? 21 : 7;
        scaled.contenders.push_back({"CNivImage::DrawScaled: the visible part",
                                     [&] { image.DrawScaled(&dcPane, 1, 1, cx, cy, nDpi, 96); }});
        scaled.contenders.push_back({"the whole picture stretched (the path before)", [&] {
                                         StretchWholePicture(pane.Dc(), field.Dc(), {kSide, kSide}, clrKey, 1, 1, cx,
                                                             cy, nDpi, 96);
                                     }});
        Run(scaled, options);
        image.Attach(nullptr, 0);
    }
}

}  // namespace

void DrawingBench(const Options& options)
{
    const BenchLibrary& library = GetBenchLibrary(options);
    if (!library.ok) {
        std::printf("drawing: no pictures (%ls)\n\n", library.problem.c_str());
        return;
    }
    // The picture as LoadCharPicture leaves it in the holder: the decoded GIF,
    // copied into a 32-bit DIB section.
    const Surface picture(DecodeGif(library.gifs[library.gifs.size() / 2]));
    const SIZE size = picture.Size();

    // The pane of the dialog at the default dialog font: 210 x 53 units.
    constexpr int kPaneWidth = 316;
    constexpr int kPaneHeight = 88;
    Surface pane(MakePane(kPaneWidth, kPaneHeight));
    HBRUSH hHatch = CreateHatchBrush(HS_DIAGCROSS, RGB(240, 240, 240));
    const RECT rcInner = {1, 1, kPaneWidth - 1, kPaneHeight - 1};
    FillRect(pane.Dc(), &rcInner, hHatch);
    DeleteObject(hHatch);

    CNivImage image;
    image.Attach(picture.Bitmap(), IMG_BITMAP);
    CDC dcPane(pane.Dc());
    const int cx = kPaneWidth - 2;
    const int cy = kPaneHeight - 2;
    const int px = 1 + cx / 2 - size.cx / 2;
    const int py = 1 + cy / 2 - size.cy / 2;
    image.Draw(&dcPane, 1, 1, cx, cy, DRAW_CENTER | DRAW_TRANSPARENT);  // resolves the transparent colour
    const COLORREF clrTransparent = image.m_clrTransparent;

    char title[128];
    std::snprintf(title, sizeof(title), "transparent drawing of a %ldx%ld picture centred in a %dx%d pane (per draw)",
                  size.cx, size.cy, cx, cy);
    Comparison draw;
    draw.title = title;
    draw.nCallsPerRepetition = 200;
    draw.goal = 2.0;
    draw.contenders.push_back({"CNivImage::Draw, DRAW_CENTER|DRAW_TRANSPARENT",
                               [&] { image.Draw(&dcPane, 1, 1, cx, cy, DRAW_CENTER | DRAW_TRANSPARENT); }});
    draw.contenders.push_back({"TransparentBlt", [&] {
                                   TransparentBlt(pane.Dc(), px, py, size.cx, size.cy, picture.Dc(), 0, 0,
                                                  size.cx, size.cy, clrTransparent);
                               }});
    draw.contenders.push_back({"BitBlt (the floor)", [&] {
                                   BitBlt(pane.Dc(), px, py, size.cx, size.cy, picture.Dc(), 0, 0, SRCCOPY);
                               }});
    Run(draw, options);
    SelectClipRgn(pane.Dc(), nullptr);
    image.Attach(nullptr, 0);

    // A large 32-bit picture, gray with its transparent colour kept, as
    // DrawMasked asks for it.
    constexpr int kSide = 1000;
    Surface field(MakeColourField(kSide, kSide));
    CDC dcField(field.Dc());
    CNivImage grayHolder;
    grayHolder.m_nDrawFlags = DRAW_TRANSPARENT | DRAW_GRAY;
    grayHolder.m_clrTransparent = RGB(255, 255, 255);
    Comparison gray;
    gray.title = "gray copy of a 32-bit 1000x1000 picture (per copy)";
    gray.nCallsPerRepetition = 2;
    gray.goal = 3.0;
    gray.contenders.push_back({"CNivImage::MakeGrayCopy", [&] {
                                   HBITMAP hGray = grayHolder.MakeGrayCopy(&dcField, field.Bitmap());
                                   Consume(hGray != nullptr ? 1 : 0);
                                   DeleteObject(hGray);
                               }});
    gray.contenders.push_back({"CopyImage alone", [&] {
                                   HANDLE hCopy = CopyImage(field.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
                                   Consume(hCopy != nullptr ? 1 : 0);
                                   DeleteObject(hCopy);
                               }});
    // Where the time goes: the copy with its rows read and written back
    // unchanged, without the conversion.
    gray.contenders.push_back({"CopyImage + GetDIBits + SetDIBits", [&] {
                                   HBITMAP hCopy = static_cast<HBITMAP>(
                                       CopyImage(field.Bitmap(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
                                   BITMAPINFO info{};
                                   info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSide, kSide, 1, 32, BI_RGB,
                                                     kSide * kSide * 4, 0, 0, 0, 0};
                                   std::vector<BYTE> rows(kSide * kSide * 4);
                                   GetDIBits(field.Dc(), hCopy, 0, kSide, rows.data(), &info, DIB_RGB_COLORS);
                                   SetDIBits(field.Dc(), hCopy, 0, kSide, rows.data(), &info, DIB_RGB_COLORS);
                                   DeleteObject(hCopy);
                               }});
    Run(gray, options);

    ScaledRepaintBench(options);
}

}  // namespace bench
