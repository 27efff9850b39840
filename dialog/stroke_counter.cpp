#include "dialog/stroke_counter.h"

#include <string>

#include "dialog/text_face.h"
#include "dialog/window_dpi.h"
#include "framework/gdi_objects.h"
#include "framework/scoped_dc.h"

namespace {

// At 96 DPI: the text's height, its distance from the pane's edges, and
// the plate's margin around it.
constexpr int kCounterTextHeight = 12;
constexpr int kCounterInset = 3;
constexpr int kPlateMargin = 2;

}  // namespace

CString StrokeCounterText(std::size_t nStroke, std::size_t nCount)
{
    const std::wstring text = std::to_wstring(nStroke) + L" / " + std::to_wstring(nCount);
    return CString(text.c_str(), static_cast<int>(text.size()));
}

RECT DrawStrokeCounter(CDC& dc, const RECT& rcPane, std::size_t nStroke, std::size_t nCount, bool bPaused, UINT nDpi)
{
    RECT rcCovered{};
    if (nCount == 0)
        return rcCovered;
    // The font outlives the state guard, whose restore deselects it.
    CFont font;
    font.Attach(::CreateFontW(-ScaleToDpi(kCounterTextHeight, nDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              FF_SWISS | DEFAULT_PITCH, kTextFontFace));
    if (font.GetSafeHandle() == nullptr)
        return rcCovered;
    CRestoringDCState state(&dc);
    dc.SelectObject(&font);
    const CString text = StrokeCounterText(nStroke, nCount);
    SIZE extent{};
    if (!::GetTextExtentPoint32W(dc, text, text.GetLength(), &extent))
        return rcCovered;
    const int inset = ScaleToDpi(kCounterInset, nDpi);
    const int margin = ScaleToDpi(kPlateMargin, nDpi);
    // The pause sign: two bars as high as the digits' upper part, before
    // the text.
    const int bar = (extent.cy + 4) / 5;
    const int sign = bPaused ? 3 * bar + margin : 0;
    rcCovered.right = rcPane.right - inset;
    rcCovered.bottom = rcPane.bottom - inset;
    rcCovered.left = rcCovered.right - extent.cx - sign - 2 * margin;
    rcCovered.top = rcCovered.bottom - extent.cy - 2 * margin;
    // Never past the pane's other edges, in a pane too small for it.
    if (rcCovered.left < rcPane.left || rcCovered.top < rcPane.top)
        return RECT{};
    dc.FillSolidRect(rcCovered.left, rcCovered.top, rcCovered.right - rcCovered.left, rcCovered.bottom - rcCovered.top,
                     RGB(255, 255, 255));
    if (bPaused) {
        const int x = rcCovered.left + margin;
        const int top = rcCovered.top + margin + bar;
        const int height = extent.cy - 2 * bar;
        dc.FillSolidRect(x, top, bar, height, kStrokeCounterColour);
        dc.FillSolidRect(x + 2 * bar, top, bar, height, kStrokeCounterColour);
    }
    ::SetBkMode(dc, TRANSPARENT);
    dc.SetTextColor(kStrokeCounterColour);
    ::TextOutW(dc, rcCovered.right - margin - extent.cx, rcCovered.top + margin, text, text.GetLength());
    return rcCovered;
}
