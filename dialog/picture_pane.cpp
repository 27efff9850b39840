#include "dialog/lookup_dialog.h"

#include "framework/whole_character.h"
#include "dialog/window_dpi.h"
#include "framework/scoped_dc.h"

namespace {

constexpr COLORREF kHatchColour = RGB(240, 240, 240);

}  // namespace

// The pane is an etched-frame static that paints only its frame; its inside
// is painted after each of its own paints (pane_painting.h), so that the
// inner line of the frame, two pixels wide, never covers the hatch. The
// dialog's paint has the pane painted through that same path.
void CCompose::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        return;
    }
    CDialog::OnPaint();
    // Recorded before anything can fail, so that later lookups invalidate
    // the pane even when this paint could not draw it.
    m_stPicture.GetClientRect(&m_rcPicture);
    ::RedrawWindow(m_stPicture, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CCompose::PaintPaneNow()
{
    RECT rc{};
    m_stPicture.GetClientRect(&rc);
    CClientDC paneDC(&m_stPicture);
    if (paneDC.GetSafeHdc() == nullptr)
        return;
    // Asked at every paint: a window moved to a screen of another DPI is
    // drawn at the new scale from its next paint on.
    PaintPane(paneDC, {rc.right - rc.left, rc.bottom - rc.top}, WindowDpi(m_hWnd));
}

bool CCompose::ShowsStandInGlyph() const
{
    if (m_image.m_hImage != nullptr || m_hHostWnd == nullptr || m_strChar.IsEmpty())
        return false;
    if (IsSurrogatePair(m_strChar))
        return true;
    const wchar_t ch = m_strChar.GetAt(0);
    return !IsWhiteSpaceUnit(ch) && !IsHighSurrogate(ch) && !IsLowSurrogate(ch);
}

namespace {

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
void CCompose::PaintPane(CDC& dc, SIZE size, UINT nDpi)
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
    else if (ShowsStandInGlyph())
        DrawStandInGlyph(offscreenDC, rcInner, m_strChar, nDpi);
    dc.BitBlt(1, 1, w - 2, h - 2, &offscreenDC, 1, 1, SRCCOPY);
}
