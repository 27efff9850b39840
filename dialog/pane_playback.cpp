// The pane's animation: its frame timer, and the click that pauses, resumes
// or replays it.

#include <algorithm>
#include <utility>

#include "dialog/pane_clock.h"
#include "dialog/picture_pane.h"

void CPicturePane::ShowAnimation(std::unique_ptr<CPaneAnimation> pAnimation)
{
    StopAnimation();
    m_pAnimation = std::move(pAnimation);
    // Borrowed: the animation owns its canvas. The transparent colour is the
    // first frame's for the whole animation, whatever later frames draw in
    // the canvas's corner.
    m_image.Attach(m_pAnimation->Bitmap(), IMG_BITMAP);
    m_image.m_clrTransparent = m_pAnimation->TransparentColour();
    m_bAnimationsOn = ClientAreaAnimationOn();
    if (!m_bAnimationsOn) {
        m_pAnimation->SkipToEnd();
        return;
    }
    m_nFrameDueMs = NowMs();
    ScheduleNextFrame();
}

void CPicturePane::FollowAnimationSetting()
{
    const bool bOn = ClientAreaAnimationOn();
    if (bOn == m_bAnimationsOn)
        return;
    m_bAnimationsOn = bOn;
    if (m_pStrokes != nullptr) {
        // From the first stroke, or whole and uncounted with animations off.
        PlayStrokes();
        return;
    }
    if (m_pAnimation == nullptr)
        return;
    if (!bOn) {
        ::KillTimer(GetSafeHwnd(), kFrameTimer);
        m_pAnimation->SkipToEnd();
        Invalidate();
        return;
    }
    m_pAnimation->Replay();
    Invalidate();
    m_nFrameDueMs = NowMs();
    ScheduleNextFrame();
}

void CPicturePane::StopAnimation()
{
    if (GetSafeHwnd() != nullptr)
        ::KillTimer(GetSafeHwnd(), kFrameTimer);
    m_pStrokes.reset();
    if (m_pAnimation != nullptr) {
        m_image.Attach(nullptr, 0);
        m_pAnimation.reset();
    }
}

// Each frame is due a delay after the one before was due, not after the
// timer's late arrival: lateness does not add up over the frames.
void CPicturePane::ScheduleNextFrame()
{
    if (m_pAnimation == nullptr || !m_pAnimation->Timeline().Running() || GetSafeHwnd() == nullptr)
        return;
    m_nFrameDueMs += ScaleDelayToSpeed(m_pAnimation->Timeline().DelayMs(), m_settings.speed);
    const long long nWaitMs = std::max<long long>(USER_TIMER_MINIMUM, m_nFrameDueMs - NowMs());
    ::SetTimer(GetSafeHwnd(), kFrameTimer, static_cast<UINT>(std::min<long long>(nWaitMs, USER_TIMER_MAXIMUM)),
               nullptr);
}

void CPicturePane::OnFrameTimer()
{
    // One timer a frame: the next delay is set from the frame that shows.
    ::KillTimer(GetSafeHwnd(), kFrameTimer);
    if (m_pStrokes != nullptr) {
        OnStrokeTimer();
        return;
    }
    if (m_pAnimation == nullptr)
        return;
    if (m_pAnimation->Step())
        Invalidate();
    ScheduleNextFrame();
}

void CPicturePane::OnClick(POINT pt)
{
    if ((m_pAnimation == nullptr && m_pStrokes == nullptr) || !ClientAreaAnimationOn())
        return;
    RECT rcPane{};
    m_stPicture.GetClientRect(&rcPane);
    if (::PtInRect(&rcPane, pt) == FALSE)
        return;
    if (m_pStrokes != nullptr) {
        OnStrokeClick();
        return;
    }

    pictures::AnimationTimeline& timeline = m_pAnimation->Timeline();
    if (timeline.Running()) {
        timeline.Pause();
        ::KillTimer(GetSafeHwnd(), kFrameTimer);
        return;
    }
    if (timeline.Ended()) {
        m_pAnimation->Replay();
        Invalidate();
    } else {
        timeline.Resume();
    }
    m_nFrameDueMs = NowMs();
    ScheduleNextFrame();
}
