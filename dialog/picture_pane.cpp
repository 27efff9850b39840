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
    AddTooltip();
}

void CPicturePane::Remove()
{
    // Nothing of an animation outlives the window: its timer, its canvas.
    StopAnimation();
    m_tooltip.Reset();
    Unsubclass();
}

void CPicturePane::Show(const CString& strChar, PanePicture picture)
{
    if (picture.bStrokes) {
        ShowStrokes(strChar, std::move(picture));
        return;
    }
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
    if (!m_strStandIn.IsEmpty())
        m_standIn = FindStandIn(m_strStandIn);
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
    if (GetSafeHwnd() == nullptr)
        return;
    RECT rc{};
    ::GetClientRect(GetSafeHwnd(), &rc);
    ::InflateRect(&rc, -1, -1);
    ::InvalidateRect(GetSafeHwnd(), &rc, FALSE);
}

void CPicturePane::SetDpi(UINT nDpi)
{
    m_nDpi = nDpi;
    Invalidate();
}

// The frame two pixels wide is the static's own paint; the inside follows
// it, so that the frame's inner line never covers the hatch. A paint of the
// inside alone (a new picture, an animation's frame) leaves the frame as it
// is: repainting it would show it bare over the hatch for a moment.
LRESULT CPicturePane::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    switch (nMessage) {
    case WM_PAINT: {
        RECT rcInside{};
        RECT rcUpdate{};
        ::GetClientRect(GetSafeHwnd(), &rcInside);
        ::InflateRect(&rcInside, -1, -1);
        RECT rcUnion{};
        if (::GetUpdateRect(GetSafeHwnd(), &rcUpdate, FALSE) != FALSE && ::UnionRect(&rcUnion, &rcUpdate, &rcInside) &&
            ::EqualRect(&rcUnion, &rcInside)) {
            m_stPicture.GetClientRect(&m_rcPicture);
            PaintInsideOnly();
            return 0;
        }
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
    case WM_COMMAND:
        // The keys that the edit box passes on; menu commands come back
        // from the menu itself.
        if (HIWORD(wParam) == 0 && RunCommand(LOWORD(wParam)))
            return 0;
        break;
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

void CPicturePane::PaintInsideOnly()
{
    const SIZE size = {m_rcPicture.right - m_rcPicture.left, m_rcPicture.bottom - m_rcPicture.top};
    CPaintDC paintDC(&m_stPicture);
    if (paintDC.GetSafeHdc() != nullptr)
        PaintInto(paintDC, size, m_nDpi != 0 ? m_nDpi : WindowDpi(::GetParent(m_stPicture)));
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
    PaintInto(paneDC, {rc.right - rc.left, rc.bottom - rc.top},
              m_nDpi != 0 ? m_nDpi : WindowDpi(::GetParent(m_stPicture)));
}
