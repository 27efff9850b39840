#include "dialog/picture_pane.h"

#include "dialog/text_face.h"
#include "dialog/window_dpi.h"
#include "framework/scoped_dc.h"

namespace {

constexpr COLORREF kHatchColour = RGB(240, 240, 240);

// The character in the system's CJK face, centred in rcInner, without
// smoothing so that its pixels are the stand-in colour alone.
void DrawStandInGlyph(CDC& dc, const RECT& rcInner, const CString& strChar, UINT nDpi)
{
    // The font outlives the state guard, whose restore deselects it.
    CFont font;
    font.Attach(::CreateFontW(ScaleToDpi(kStandInHeight, nDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                              FF_SWISS | DEFAULT_PITCH, kTextFontFace));
    if (font.GetSafeHandle() == nullptr)
        return;
    CRestoringDCState state(&dc);
    dc.SelectObject(&font);
    ::SetBkMode(dc, TRANSPARENT);
    dc.SetTextColor(kStandInColour);
    RECT rc = rcInner;
    ::DrawTextW(dc, strChar, strChar.GetLength(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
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
    if (m_image.m_hImage != nullptr && nDpi == USER_DEFAULT_SCREEN_DPI)
        m_image.Draw(&offscreenDC, 1, 1, w - 2, h - 2, DRAW_CENTER | DRAW_TRANSPARENT);
    else if (m_image.m_hImage != nullptr)
        m_image.DrawScaled(&offscreenDC, 1, 1, w - 2, h - 2, static_cast<int>(nDpi), USER_DEFAULT_SCREEN_DPI);
    else if (!m_strStandIn.IsEmpty())
        DrawStandInGlyph(offscreenDC, rcInner, m_strStandIn, nDpi);
    dc.BitBlt(1, 1, w - 2, h - 2, &offscreenDC, 1, 1, SRCCOPY);
}
