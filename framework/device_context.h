#pragma once
// Device contexts. CDC owns a DC it created (DeleteDC) and only borrows one
// it was given with Attach. CPaintDC and CClientDC are named after what their
// destructors do: EndPaint and ReleaseDC.

#include <windows.h>

#include "gdi_objects.h"

class CWnd;

class CDC {
public:
    CDC() = default;
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    CDC(CDC&& other) noexcept;
    CDC& operator=(CDC&& other) noexcept;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }  // NOLINT

    // Creates a memory DC compatible with pDC (the screen when pDC is null).
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    BOOL Attach(HDC hDC);  // borrows: the DC is never deleted by this wrapper
    HDC Detach();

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

    HDC m_hDC = nullptr;

protected:
    bool m_bOwned = false;
};

// Opens a paint cycle on a window for the wrapper's lifetime.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();

    PAINTSTRUCT m_ps{};

private:
    HWND m_hWnd;
};

// A window's client-area DC, released to that window on destruction.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC();

private:
    HWND m_hWnd;
};
