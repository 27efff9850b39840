#include "dialog/lookup_dialog.h"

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
    PaintPane(paneDC, {rc.right - rc.left, rc.bottom - rc.top});
}

// Composed off-screen, so that the pane receives the finished picture in one
// copy; the memory DC's default colours give the hatch its white gaps.
void CCompose::PaintPane(CDC& dc, SIZE size)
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
    if (m_image.m_hImage != nullptr)
        m_image.Draw(&offscreenDC, 1, 1, w - 2, h - 2, DRAW_CENTER | DRAW_TRANSPARENT);
    dc.BitBlt(1, 1, w - 2, h - 2, &offscreenDC, 1, 1, SRCCOPY);
}
