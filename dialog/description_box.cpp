#include "dialog/description_box.h"

#include <algorithm>
#include <vector>

namespace {

// The control's text as it is measured and scrolled: its first
// kMaxMeasuredUnits units, not ending in half a surrogate pair.
std::vector<wchar_t> MeasuredText(HWND hWnd)
{
    const int nLength = std::min(::GetWindowTextLengthW(hWnd), CDescriptionBox::kMaxMeasuredUnits);
    std::vector<wchar_t> text(static_cast<size_t>(std::max(nLength, 0)) + 1, L'\0');
    const int nRead = ::GetWindowTextW(hWnd, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(nRead, 0)));
    if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
        text.pop_back();
    return text;
}

// A DC of the window with its font selected, released in reverse order.
class CTextDC {
public:
    explicit CTextDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd))
    {
        if (m_hDC != nullptr)
            m_hOldFont = ::SelectObject(m_hDC, reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0)));
    }
    ~CTextDC()
    {
        if (m_hDC == nullptr)
            return;
        ::SelectObject(m_hDC, m_hOldFont);
        ::ReleaseDC(m_hWnd, m_hDC);
    }
    CTextDC(const CTextDC&) = delete;
    CTextDC& operator=(const CTextDC&) = delete;
    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
    HGDIOBJ m_hOldFont = nullptr;
};

}  // namespace

int CDescriptionBox::TextHeight(int nWidth) const
{
    if (nWidth == m_nMeasuredWidth)
        return m_nMeasuredHeight;
    const CTextDC dc(GetSafeHwnd());
    if (dc.Get() == nullptr)
        return 0;
    std::vector<wchar_t> text = MeasuredText(GetSafeHwnd());
    RECT rc = {0, 0, std::max(nWidth, 1), 0};
    ::DrawTextW(dc.Get(), text.data(), static_cast<int>(text.size()), &rc, kTextFormat | DT_CALCRECT);
    m_nMeasuredWidth = nWidth;
    m_nMeasuredHeight = rc.bottom - rc.top;
    return m_nMeasuredHeight;
}

int CDescriptionBox::LineHeight() const
{
    const CTextDC dc(GetSafeHwnd());
    TEXTMETRICW metrics{};
    if (dc.Get() == nullptr || !::GetTextMetricsW(dc.Get(), &metrics))
        return 1;
    return std::max<int>(metrics.tmHeight, 1);
}

int CDescriptionBox::ScrollBarWidth()
{
    return ::GetSystemMetrics(SM_CXVSCROLL);
}

int CDescriptionBox::VisibleLines() const
{
    RECT rc{};
    ::GetClientRect(GetSafeHwnd(), &rc);
    return std::max(1, static_cast<int>(rc.bottom / LineHeight()));
}

int CDescriptionBox::LineCount() const
{
    RECT rc{};
    ::GetClientRect(GetSafeHwnd(), &rc);
    const int nLine = LineHeight();
    return (TextHeight(rc.right) + nLine - 1) / nLine;
}

void CDescriptionBox::SetScrolling(bool bScroll)
{
    HWND hWnd = GetSafeHwnd();
    if (hWnd == nullptr)
        return;
    m_bScrolling = bScroll;
    m_nTopLine = 0;
    m_nMeasuredWidth = -1;
    m_nWheelDelta = 0;
    const LONG_PTR nStyle = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
    const LONG_PTR nScrollStyle = WS_VSCROLL | WS_TABSTOP;
    const LONG_PTR nWanted = bScroll ? (nStyle | nScrollStyle) : (nStyle & ~nScrollStyle);
    if (nWanted != nStyle) {
        ::SetWindowLongPtrW(hWnd, GWL_STYLE, nWanted);
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    if (bScroll)
        UpdateScrollBar();
    ::InvalidateRect(hWnd, nullptr, TRUE);
}

void CDescriptionBox::UpdateScrollBar()
{
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = std::max(LineCount() - 1, 0);
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = m_nTopLine;
    ::SetScrollInfo(GetSafeHwnd(), SB_VERT, &info, TRUE);
}

void CDescriptionBox::ScrollLines(int nLines)
{
    ScrollToLine(m_nTopLine + nLines);
}

void CDescriptionBox::ScrollToLine(int nLine)
{
    if (!m_bScrolling)
        return;
    const int nLast = std::max(LineCount() - VisibleLines(), 0);
    nLine = std::clamp(nLine, 0, nLast);
    if (nLine == m_nTopLine)
        return;
    m_nTopLine = nLine;
    UpdateScrollBar();
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

// Painted as the static paints its text (the dialog's colours for a static,
// its font, its flags), from the top line on, and only the lines that fit
// whole: none is cut through.
void CDescriptionBox::Paint()
{
    HWND hWnd = GetSafeHwnd();
    PAINTSTRUCT ps{};
    HDC hDC = ::BeginPaint(hWnd, &ps);
    if (hDC == nullptr)
        return;
    RECT rc{};
    ::GetClientRect(hWnd, &rc);
    HBRUSH hBrush = reinterpret_cast<HBRUSH>(::SendMessageW(
        ::GetParent(hWnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hWnd)));
    ::FillRect(hDC, &rc, hBrush != nullptr ? hBrush : ::GetSysColorBrush(COLOR_BTNFACE));
    const int nLine = LineHeight();
    const int nSaved = ::SaveDC(hDC);
    ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessageW(hWnd, WM_GETFONT, 0, 0)));
    ::IntersectClipRect(hDC, 0, 0, rc.right, VisibleLines() * nLine);
    std::vector<wchar_t> text = MeasuredText(hWnd);
    RECT rcText = {0, -m_nTopLine * nLine, rc.right, rc.bottom};
    ::DrawTextW(hDC, text.data(), static_cast<int>(text.size()), &rcText, kTextFormat);
    ::RestoreDC(hDC, nSaved);
    if (::GetFocus() == hWnd) {
        RECT rcFocus = {0, 0, rc.right, VisibleLines() * nLine};
        ::DrawFocusRect(hDC, &rcFocus);
    }
    ::EndPaint(hWnd, &ps);
}

bool CDescriptionBox::OnKey(UINT nKey)
{
    const int nPage = std::max(VisibleLines() - 1, 1);
    switch (nKey) {
    case VK_UP:
        ScrollLines(-1);
        return true;
    case VK_DOWN:
        ScrollLines(1);
        return true;
    case VK_PRIOR:
        ScrollLines(-nPage);
        return true;
    case VK_NEXT:
        ScrollLines(nPage);
        return true;
    case VK_HOME:
        ScrollToLine(0);
        return true;
    case VK_END:
        ScrollToLine(LineCount());
        return true;
    default:
        return false;
    }
}

LRESULT CDescriptionBox::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (!m_bScrolling)
        return Default(nMessage, wParam, lParam);
    switch (nMessage) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole box itself.
        return 1;
    case WM_NCHITTEST: {
        // A static lets the mouse through; the scroll bar and the wheel are
        // the box's own.
        const LRESULT nHit = Default(nMessage, wParam, lParam);
        return nHit == HTTRANSPARENT ? HTCLIENT : nHit;
    }
    case WM_LBUTTONDOWN:
        ::SetFocus(GetSafeHwnd());
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        break;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_MOUSEWHEEL: {
        m_nWheelDelta += GET_WHEEL_DELTA_WPARAM(wParam);
        UINT nLinesPerNotch = 3;
        ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &nLinesPerNotch, 0);
        const int nNotches = m_nWheelDelta / WHEEL_DELTA;
        m_nWheelDelta -= nNotches * WHEEL_DELTA;
        const int nPerNotch =
            nLinesPerNotch == WHEEL_PAGESCROLL ? std::max(VisibleLines() - 1, 1) : static_cast<int>(nLinesPerNotch);
        ScrollLines(-nNotches * std::max(nPerNotch, 1));
        return 0;
    }
    case WM_VSCROLL:
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            ScrollLines(-1);
            break;
        case SB_LINEDOWN:
            ScrollLines(1);
            break;
        case SB_PAGEUP:
            ScrollLines(-std::max(VisibleLines() - 1, 1));
            break;
        case SB_PAGEDOWN:
            ScrollLines(std::max(VisibleLines() - 1, 1));
            break;
        case SB_TOP:
            ScrollToLine(0);
            break;
        case SB_BOTTOM:
            ScrollToLine(LineCount());
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            ScrollToLine(static_cast<int>(HIWORD(wParam)));
            break;
        default:
            break;
        }
        return 0;
    default:
        break;
    }
    return Default(nMessage, wParam, lParam);
}

LRESULT CWheelToDescription::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_MOUSEWHEEL && m_pBox != nullptr && m_pBox->Scrolling()) {
        ::SendMessageW(m_pBox->GetSafeHwnd(), WM_MOUSEWHEEL, wParam, lParam);
        return 0;
    }
    return Default(nMessage, wParam, lParam);
}
