#include "dialog/picture_pane.h"

#include <windowsx.h>

#include <utility>

#include "dialog/window_dpi.h"
#include "framework/movable_block.h"
#include "framework/whole_character.h"

namespace {

// An animation of the decoded picture's data, or null for a still.
std::unique_ptr<CPaneAnimation> AnimationOf(HGLOBAL hBlock, DWORD nBytes)
{
    const CMovableBlockLock lock(hBlock);
    if (lock.Bytes() == nullptr)
        return nullptr;
    return CPaneAnimation::Create(lock.Bytes(), nBytes);
}

bool IsDrawableCharacter(const CString& strChar)
{
    if (strChar.IsEmpty())
        return false;
    if (IsSurrogatePair(strChar))
        return true;
    const wchar_t ch = strChar.GetAt(0);
    return !IsWhiteSpaceUnit(ch) && !IsHighSurrogate(ch) && !IsLowSurrogate(ch);
}

}  // namespace

CPicturePane::~CPicturePane()
{
    // The subclass goes before the members its procedure uses.
    Unsubclass();
}

void CPicturePane::Install()
{
    Subclass(m_stPicture.GetSafeHwnd());
}

void CPicturePane::Remove()
{
    // Nothing of an animation outlives the window: its timer, its canvas.
    StopAnimation();
    Unsubclass();
}

void CPicturePane::Show(const CString& strChar, PanePicture picture)
{
    StopAnimation();
    m_strStandIn.Empty();
    m_hPictureData = std::move(picture.data);
    m_nPictureBytes = m_hPictureData.IsValid() ? picture.nBytes : 0;
    // A picture of more than one frame plays once the platform has decoded
    // its first frame; its frames are then composed on its logical screen.
    std::unique_ptr<CPaneAnimation> pAnimation = AnimationOf(m_hPictureData.Get(), m_nPictureBytes);
    if (pAnimation != nullptr)
        ShowAnimation(std::move(pAnimation));
    else
        m_image.Attach(picture.bitmap.Detach(), IMG_BITMAP | IMG_OWNED);
    m_bOwnPictureShown = picture.bOwn;
    Invalidate();
    Name(strChar);
}

void CPicturePane::ShowNothing(const CString& strChar)
{
    StopAnimation();
    // The previous character's picture must not stay beside this
    // character's description.
    m_image.Attach(nullptr, 0);
    m_hPictureData.Reset();
    m_nPictureBytes = 0;
    m_bOwnPictureShown = false;
    m_strStandIn = IsDrawableCharacter(strChar) ? strChar : CString();
    Invalidate();
    Name(strChar);
}

void CPicturePane::ShowUnread(const CString& strChar)
{
    StopAnimation();
    m_bOwnPictureShown = false;
    m_strStandIn.Empty();
    Name(strChar);
}

void CPicturePane::Invalidate()
{
    if (GetSafeHwnd() != nullptr)
        ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

// The frame two pixels wide is the static's own paint; the inside follows
// it, so that the frame's inner line never covers the hatch.
LRESULT CPicturePane::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_PAINT: {
        // Recorded before anything can fail, so that later lookups
        // invalidate the pane even when this paint could not draw it.
        m_stPicture.GetClientRect(&m_rcPicture);
        const LRESULT nResult = Default(nMessage, wParam, lParam);
        // Out of GDI objects the painter gives up (the hatch brush raises);
        // the pane keeps its frame, and the guard around this procedure
        // ends it.
        PaintNow();
        return nResult;
    }
    case WM_NCHITTEST:
        // A static without SS_NOTIFY lets the mouse through to the dialog;
        // the pane takes its own clicks.
        return HTCLIENT;
    case WM_LBUTTONDOWN:
        OnClick({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_TIMER:
        if (wParam != kFrameTimer)
            break;
        OnFrameTimer();
        return 0;
    case WM_DESTROY:
        StopAnimation();
        break;
    default:
        break;
    }
    return Default(nMessage, wParam, lParam);
}

void CPicturePane::RedrawNow()
{
    m_stPicture.GetClientRect(&m_rcPicture);
    ::RedrawWindow(m_stPicture, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CPicturePane::PaintNow()
{
    RECT rc{};
    m_stPicture.GetClientRect(&rc);
    CClientDC paneDC(&m_stPicture);
    if (paneDC.GetSafeHdc() == nullptr)
        return;
    // Asked at every paint: a window moved to a screen of another DPI is
    // drawn at the new scale from its next paint on.
    PaintInto(paneDC, {rc.right - rc.left, rc.bottom - rc.top}, WindowDpi(::GetParent(m_stPicture)));
}
