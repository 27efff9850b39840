#include "dialog/lookup_dialog.h"

#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "framework/movable_block.h"

namespace {

// The system's setting for animations inside windows; on when it cannot be
// read, as it is by default.
bool ClientAreaAnimationOn()
{
    BOOL bOn = TRUE;
    if (!::SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &bOn, 0))
        return true;
    return bOn != FALSE;
}

long long NowMs()
{
    LARGE_INTEGER frequency{};
    LARGE_INTEGER now{};
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&now);
    return frequency.QuadPart > 0 ? now.QuadPart * 1000 / frequency.QuadPart : 0;
}

}  // namespace

std::unique_ptr<CPaneAnimation> CCompose::AnimationOf(HGLOBAL hBlock, DWORD nBytes)
{
    const CMovableBlockLock lock(hBlock);
    if (lock.Bytes() == nullptr)
        return nullptr;
    return CPaneAnimation::Create(lock.Bytes(), nBytes);
}

void CCompose::ShowAnimation(std::unique_ptr<CPaneAnimation> pAnimation)
{
    StopAnimation();
    m_pAnimation = std::move(pAnimation);
    // Borrowed: the animation owns its canvas. The transparent colour is the
    // first frame's for the whole animation, whatever later frames draw in
    // the canvas's corner.
    m_image.Attach(m_pAnimation->Bitmap(), IMG_BITMAP);
    m_image.m_clrTransparent = m_pAnimation->TransparentColour();
    if (!ClientAreaAnimationOn()) {
        m_pAnimation->SkipToEnd();
        return;
    }
    m_nFrameDueMs = NowMs();
    ScheduleNextFrame();
}

void CCompose::StopAnimation()
{
    if (m_hWnd != nullptr)
        ::KillTimer(m_hWnd, kFrameTimer);
    if (m_pAnimation != nullptr) {
        m_image.Attach(nullptr, 0);
        m_pAnimation.reset();
    }
}

// Each frame is due a delay after the one before was due, not after the
// timer's late arrival: lateness does not add up over the frames.
void CCompose::ScheduleNextFrame()
{
    if (m_pAnimation == nullptr || !m_pAnimation->Timeline().Running())
        return;
    m_nFrameDueMs += m_pAnimation->Timeline().DelayMs();
    const long long nWaitMs = std::max<long long>(USER_TIMER_MINIMUM, m_nFrameDueMs - NowMs());
    ::SetTimer(m_hWnd, kFrameTimer, static_cast<UINT>(std::min<long long>(nWaitMs, USER_TIMER_MAXIMUM)), nullptr);
}

LRESULT CCompose::OnTimer(WPARAM wParam, LPARAM)
{
    if (wParam != kFrameTimer)
        return 0;
    // One timer a frame: the next delay is set from the frame that shows.
    ::KillTimer(m_hWnd, kFrameTimer);
    if (m_pAnimation == nullptr)
        return 0;
    if (m_pAnimation->Step())
        InvalidateRect(&m_rcPicture, FALSE);
    ScheduleNextFrame();
    return 0;
}

// The pane is a static control without SS_NOTIFY, transparent to the mouse:
// its clicks reach the dialog.
LRESULT CCompose::OnLButtonDown(WPARAM, LPARAM lParam)
{
    if (m_pAnimation == nullptr || !ClientAreaAnimationOn())
        return 0;
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::MapWindowPoints(m_hWnd, m_stPicture.m_hWnd, &pt, 1);
    RECT rcPane{};
    m_stPicture.GetClientRect(&rcPane);
    if (::PtInRect(&rcPane, pt) == FALSE)
        return 0;

    pictures::AnimationTimeline& timeline = m_pAnimation->Timeline();
    if (timeline.Running()) {
        timeline.Pause();
        ::KillTimer(m_hWnd, kFrameTimer);
        return 0;
    }
    if (timeline.Ended()) {
        m_pAnimation->Replay();
        InvalidateRect(&m_rcPicture, FALSE);
    } else {
        timeline.Resume();
    }
    m_nFrameDueMs = NowMs();
    ScheduleNextFrame();
    return 0;
}
