#include "dialog/picture_pane.h"

#include "dialog/stand_in_font.h"
#include "dialog/text_face.h"
#include "dialog/window_dpi.h"
#include "framework/scoped_dc.h"

namespace {

constexpr COLORREF kHatchColour = RGB(240, 240, 240);

CFont MakeStandInFont(const CString& strFace, int nHeight)
{
    CFont font;
    font.Attach(::CreateFontW(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS,
                              CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FF_SWISS | DEFAULT_PITCH, strFace));
    return font;
}

// The character's glyph, from the face that has it, or its code point in the
// description's face, narrowed to the inside's width; centred in rcInner,
// without smoothing, so that its pixels are the stand-in colour alone.
void DrawStandIn(CDC& dc, const RECT& rcInner, const StandInText& standIn, UINT nDpi)
{
    const bool bGlyph = !standIn.strFace.IsEmpty();
    int nHeight = ScaleToDpi(kStandInHeight, nDpi);
    // The fonts outlive the state guard, whose restore deselects them.
    CFont font = MakeStandInFont(bGlyph ? standIn.strFace : CString(kTextFontFace), nHeight);
    CFont narrower;
    if (font.GetSafeHandle() == nullptr)
        return;
    CRestoringDCState state(&dc);
    dc.SelectObject(&font);
    ::SetBkMode(dc, TRANSPARENT);
    dc.SetTextColor(kStandInColour);
    const int nInnerWidth = rcInner.right - rcInner.left;
    const int nInnerHeight = rcInner.bottom - rcInner.top;
    if (bGlyph) {
        SIZE size{};
        ::GetTextExtentPointI(dc, const_cast<WORD*>(&standIn.nGlyph), 1, &size);
        ::ExtTextOutW(dc, rcInner.left + (nInnerWidth - size.cx) / 2, rcInner.top + (nInnerHeight - size.cy) / 2,
                      ETO_GLYPH_INDEX, nullptr, reinterpret_cast<const wchar_t*>(&standIn.nGlyph), 1, nullptr);
        return;
    }
    SIZE size{};
    ::GetTextExtentPoint32W(dc, standIn.strCodePoint, standIn.strCodePoint.GetLength(), &size);
    if (size.cx > nInnerWidth && size.cx > 0) {
        nHeight = ::MulDiv(nHeight, nInnerWidth, static_cast<int>(size.cx));
        narrower = MakeStandInFont(CString(kTextFontFace), nHeight);
        if (narrower.GetSafeHandle() != nullptr)
            dc.SelectObject(&narrower);
    }
    RECT rc = rcInner;
    ::DrawTextW(dc, standIn.strCodePoint, standIn.strCodePoint.GetLength(), &rc,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

// Composed off-screen, so that the pane receives the finished picture in one
// copy; the memory DC's default colours give the hatch its white gaps.
void CPicturePane::PaintInto(CDC& dc, SIZE size, UINT nDpi)
{
    // Declared so that the off-screen DC goes first (restored, which
    // deselects its bitmap), then the bitmap and the brush.
    CBrush hatch(HS_DIAGCROSS, kHatchColour);
    CBitmap offscreenBitmap;
    CDeletingMemoryDC offscreenDC;
    const int w = size.cx;
    const int h = size.cy;
    if (!offscreenDC.Create(&dc) || !offscreenBitmap.CreateCompatibleBitmap(&dc, w, h))
        return;

    offscreenDC.SelectObject(&offscreenBitmap);
    const RECT rcInner = {1, 1, w - 1, h - 1};
    offscreenDC.FillRect(&rcInner, &hatch);
    if (m_pStrokes != nullptr)
        PaintStrokesInto(offscreenDC, rcInner, nDpi);
    else if (m_image.m_hImage != nullptr && nDpi == USER_DEFAULT_SCREEN_DPI)
        m_image.Draw(&offscreenDC, 1, 1, w - 2, h - 2, DRAW_CENTER | DRAW_TRANSPARENT);
    else if (m_image.m_hImage != nullptr)
        m_image.DrawScaled(&offscreenDC, 1, 1, w - 2, h - 2, static_cast<int>(nDpi), USER_DEFAULT_SCREEN_DPI);
    else if (!m_strStandIn.IsEmpty())
        DrawStandIn(offscreenDC, rcInner, m_standIn, nDpi);
    dc.BitBlt(1, 1, w - 2, h - 2, &offscreenDC, 1, 1, SRCCOPY);
}
