#pragma once
// The gray conversion of MakeGrayCopy on colour tables and on rows of
// pixels in the standard device-independent layouts (BI_RGB; rows filled up
// to a multiple of four bytes, 16-bit pixels 5-5-5), apart from the bitmaps
// that carry them.

#include <windows.h>

struct GrayConversion {
    // While set, colours equal to clrTransparent keep all their bytes.
    bool bKeepTransparent;
    COLORREF clrTransparent;

    bool IsExempt(BYTE red, BYTE green, BYTE blue) const;
    void ConvertTable(RGBQUAD* pTable, int nEntries) const;
    // 32, 24 or 16 bits per pixel; any other depth is left as it is.
    void ConvertRows(BYTE* pBits, int width, int height, int bitsPerPixel) const;

private:
    void Convert32(BYTE* pBits, int width, int height) const;
    void Convert24(BYTE* pBits, int width, int height) const;
    void Convert16(BYTE* pBits, int width, int height) const;
};
