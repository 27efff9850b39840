#include "device_context.h"

#include "wnd.h"

int CDC::SaveDC()
{
    return ::SaveDC(m_hDC);
}

// A positive value names a state returned by SaveDC, a negative one counts back, -1 being the
// latest; states saved after the restored one are dropped.
BOOL CDC::RestoreDC(int nSavedDC)
{
    return ::RestoreDC(m_hDC, nSavedDC);
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    if (m_hDC == nullptr || hObject == nullptr)
        return nullptr;
    return ::SelectObject(m_hDC, hObject);
}

HGDIOBJ CDC::SelectObject(CGdiObject* pObject)
{
    return SelectObject(pObject != nullptr ? pObject->GetSafeHandle() : nullptr);
}

HGDIOBJ CDC::GetCurrentObject(UINT uObjectType) const
{
    return ::GetCurrentObject(m_hDC, uObjectType);
}

// GDI clips to a copy, so the region stays the caller's; null removes the clipping.
int CDC::SelectClipRgn(CRgn* pRgn)
{
    return ::SelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(*pRgn) : nullptr);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    return ::SetBkColor(m_hDC, crColor);
}

COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hDC);
}

COLORREF CDC::SetTextColor(COLORREF crColor)
{
    return ::SetTextColor(m_hDC, crColor);
}

COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hDC);
}

int CDC::SetStretchBltMode(int nStretchMode)
{
    return ::SetStretchBltMode(m_hDC, nStretchMode);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor)
{
    ::SetBkColor(m_hDC, crColor);
    // Right and bottom are exclusive: x = 10 with cx = 5 fills columns 10 to 14.
    const RECT rect = {x, y, x + cx, y + cy};
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

int CDC::FillRect(const RECT* pRect, CBrush* pBrush)
{
    return ::FillRect(m_hDC, pRect, pBrush != nullptr ? static_cast<HBRUSH>(*pBrush) : nullptr);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC != nullptr ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                        nSrcWidth, nSrcHeight, dwRop);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // BeginPaint validates the update region, without which WM_PAINT would keep arriving.
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    if (m_hDC != nullptr)
        ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    m_hDC = ::GetDC(m_hWnd);
}

// Must run on the thread that constructed the object, as ReleaseDC requires.
CClientDC::~CClientDC()
{
    if (m_hDC != nullptr)
        ::ReleaseDC(m_hWnd, m_hDC);
}
