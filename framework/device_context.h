#pragma once
// Device contexts. Ownership is in the type: a CDC only borrows the DC it is
// given and never ends it; the types that end a DC are named after what
// their destructors do: CPaintDC (EndPaint), CClientDC (ReleaseDC) and the
// memory DC of scoped_dc.h (DeleteDC).

#include <windows.h>

#include "gdi_objects.h"

class CWnd;

class CDC {
public:
    // Borrows hDC for the wrapper's lifetime: the caller still ends it.
    explicit CDC(HDC hDC) : m_hDC(hDC) {}
    ~CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    HGDIOBJ SelectObject(HGDIOBJ hObject);
    HGDIOBJ SelectObject(CGdiObject* pObject);
    HGDIOBJ GetCurrentObject(UINT uObjectType) const;
    int SelectClipRgn(CRgn* pRgn);

    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const;
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const;
    int SetStretchBltMode(int nStretchMode);
    COLORREF GetPixel(int x, int y) const;

    // Fills with a solid colour; leaves the DC's background colour set to it.
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF crColor);
    int FillRect(const RECT* pRect, CBrush* pBrush);

    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop);
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop);

protected:
    // For the owning types, which set the DC themselves.
    CDC() = default;

    HDC m_hDC = nullptr;
};

// Opens a paint cycle on a window for the wrapper's lifetime.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// A window's client-area DC, released to that window on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC();
    CClientDC(const CClientDC&) = delete;
    CClientDC& operator=(const CClientDC&) = delete;

private:
    HWND m_hWnd;
};
