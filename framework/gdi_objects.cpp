/*
 * Creates, takes over and deletes GDI objects for their wrappers. The creating methods first check
 * that the wrapper is empty, then pass the new handle through Attach, which turns a failed
 * creation (null) into FALSE. Deletion goes through Detach, so the wrapper is already empty when
 * the system call runs.
 */
#include "gdi_objects.h"

#include "device_context.h"
#include "exceptions.h"

CGdiObject& CGdiObject::operator=(CGdiObject&& other) noexcept
{
    // Without this test, moving an object onto itself would delete the very handle it should keep.
    if (this != &other) {
        DeleteObject();
        m_hObject = other.Detach();
    }
    return *this;
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (m_hObject != nullptr || hObject == nullptr)
        return FALSE;
    m_hObject = hObject;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // The handle is forgotten even when the system refuses to delete it; a second call then finds
    // null and returns FALSE.
    return ::DeleteObject(Detach());
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    // Checked before creating: Attach would refuse the new handle too, but by then nothing would
    // own it.
    if (m_hObject != nullptr)
        return FALSE;
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitCount, lpBits));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    if (m_hObject != nullptr || pDC == nullptr)
        return FALSE;
    return Attach(::CreateCompatibleBitmap(pDC->GetSafeHdc(), nWidth, nHeight));
}

BOOL CBitmap::CreateDIBSection(CDC* pDC, const BITMAPINFO* pbmi, UINT iUsage, void** ppvBits)
{
    if (m_hObject != nullptr || pbmi == nullptr)
        return FALSE;
    void* pvBits = nullptr;
    HDC hDC = pDC != nullptr ? pDC->GetSafeHdc() : nullptr;
    BOOL bCreated = Attach(::CreateDIBSection(hDC, pbmi, iUsage, &pvBits, nullptr, 0));
    // Once creation was tried, the caller's pointer is written even on failure; the early return
    // above leaves it untouched.
    if (ppvBits != nullptr)
        *ppvBits = pvBits;
    return bCreated;
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    if (m_hObject != nullptr)
        return FALSE;
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    if (m_hObject != nullptr)
        return FALSE;
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    if (m_hObject != nullptr)
        return FALSE;
    return Attach(::CreateHatchBrush(nIndex, crColor));
}
