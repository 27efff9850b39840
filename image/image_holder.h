#pragma once
// CNivImage: one icon or bitmap with its kind, ownership, size and
// transparent colour, and the operations that draw it.

#include <windows.h>

#include "framework/device_context.h"

// Image flags (m_nImageFlags).
constexpr UINT IMG_ICON = 0x1;
constexpr UINT IMG_BITMAP = 0x2;
constexpr UINT IMG_OWNED = 0x4;

// Draw flags, given to Draw. A new effect is a flag here, handled where
// Draw composes (draw.cpp), with what it needs passed as arguments.
constexpr UINT DRAW_TRANSPARENT = 0x10;
constexpr UINT DRAW_STRETCH = 0x20;
constexpr UINT DRAW_CENTER = 0x40;
constexpr UINT DRAW_DISABLED = 0x80;
constexpr UINT DRAW_GRAY = 0x100;

// No transparent colour chosen yet: the next Draw of a bitmap takes the
// colour of its top-left pixel.
constexpr COLORREF CLR_AUTO = 0xFF000000;

class CNivImage {
public:
    CNivImage() = default;
    virtual ~CNivImage();
    CNivImage(const CNivImage&) = delete;
    CNivImage& operator=(const CNivImage&) = delete;

    // Installs an icon or bitmap (exactly one kind flag), measuring it;
    // IMG_OWNED hands it to the holder. A null handle empties the holder.
    BOOL Attach(HANDLE hImage, UINT nFlags);

    // Draws the picture into (x, y, cx, cy) of pDC; leaves pDC's clip region
    // set to that rectangle.
    void Draw(CDC* pDC, int x, int y, int cx, int cy, UINT nFlags);
    // Draws the bitmap centred in (x, y, cx, cy) of pDC, scaled by
    // nNumerator / nDenominator and transparent, clipped to that rectangle;
    // pDC's state is left as it was.
    void DrawScaled(CDC* pDC, int x, int y, int cx, int cy, int nNumerator, int nDenominator);
    // The effects of effects.h with this holder's m_nDrawFlags and
    // m_clrTransparent. Draw itself passes its own flags to those functions,
    // so these members serve callers outside a Draw.
    //
    // Lays the picture in pSrc over the background in pDst through a mask of
    // the transparent colour.
    void DrawMasked(CDC* pDst, int cx, int cy, CDC* pSrc);
    // A gray copy of hSrc that the caller deletes, or null.
    HBITMAP MakeGrayCopy(CDC* pDC, HBITMAP hSrc);
    // The picture in pSrc in the embossed look of a disabled button.
    void DrawEmbossed(CDC* pDC, int x, int y, int cx, int cy, CDC* pSrc);

    HANDLE m_hImage = nullptr;
    UINT m_nImageFlags = 0;
    UINT m_nDrawFlags = 0;  // the flags of the last Draw
    SIZE m_size = {0, 0};
    COLORREF m_clrTransparent = CLR_AUTO;

private:
    void ReleaseImage();
};
