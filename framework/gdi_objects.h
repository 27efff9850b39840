#pragma once
// Owning wrappers of GDI objects. Each holds one handle, deletes it in its
// destructor, cannot be copied and can be moved. Create* refuses to run on a
// wrapper that already holds a handle, so a second create cannot leak.

#include <windows.h>

class CDC;

class CGdiObject {
public:
    CGdiObject() = default;
    ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    CGdiObject(CGdiObject&& other) noexcept : m_hObject(other.Detach()) {}
    CGdiObject& operator=(CGdiObject&& other) noexcept;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();

    HGDIOBJ m_hObject = nullptr;
};

class CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    BOOL CreateDIBSection(CDC* pDC, const BITMAPINFO* pbmi, UINT iUsage, void** ppvBits);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // A hatch brush that the caller cannot do without: raises CResourceException
    // when it cannot be created.
    CBrush(int nIndex, COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
