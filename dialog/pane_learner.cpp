// The learner's controls on the pane: pausing, stepping stroke by stroke,
// replaying, the speed, the radical in colour and the writing grid; the
// stroke counter in the corner; the settings kept per user; the tooltip
// that says how the pane is worked.

#include "dialog/picture_pane.h"

#include <commctrl.h>

#include "dialog/pane_clock.h"
#include "dialog/stroke_counter.h"
#include "res/resource.h"

namespace {

// The tooltip's lines are long; a width lets it break them where the text
// says, not at the screen's edge.
constexpr int kTooltipWidth = 480;
// Shown for as long as a person reads seven lines.
constexpr int kTooltipShownMs = 20000;

}  // namespace

void CPicturePane::UseSettingsKey(HKEY hRoot, const wchar_t* pszSubKey)
{
    m_hSettingsRoot = hRoot;
    m_strSettingsKey = pszSubKey;
}

void CPicturePane::LoadSettings()
{
    m_settings = LoadLearnerSettings(m_hSettingsRoot, m_strSettingsKey);
}

void CPicturePane::SetSettings(const LearnerSettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    // Refused by the system, the choice still holds for this dialog.
    static_cast<void>(SaveLearnerSettings(m_settings, m_hSettingsRoot, m_strSettingsKey));
    Invalidate();
}

int CPicturePane::PacePercent() const
{
    switch (m_settings.speed) {
    case AnimationSpeed::Slow:
        return 200;
    case AnimationSpeed::Fast:
        return 50;
    case AnimationSpeed::Normal:
        break;
    }
    return 100;
}

bool CPicturePane::CounterShown() const
{
    if (m_pStrokes == nullptr || !m_bCounting || m_pStrokes->Strokes().strokes.empty())
        return false;
    // Ended by itself the character stands whole, and nothing is counted.
    const pictures::StrokeTimeline& timeline = m_pStrokes->Timeline();
    return timeline.Paused() || !timeline.Ended(NowMs());
}

bool CPicturePane::StrokesPaused() const
{
    return CounterShown() && m_pStrokes->Timeline().Paused();
}

bool CPicturePane::CanPause() const
{
    if (!ClientAreaAnimationOn())
        return false;
    if (m_pStrokes != nullptr) {
        const pictures::StrokeTimeline& timeline = m_pStrokes->Timeline();
        return !timeline.Ended(NowMs());
    }
    return m_pAnimation != nullptr && !m_pAnimation->Timeline().Ended();
}

bool CPicturePane::CanReplay() const
{
    return m_pStrokes != nullptr || m_pAnimation != nullptr;
}

void CPicturePane::PauseStrokes(long long nNowMs)
{
    m_pStrokes->Timeline().Pause(nNowMs);
    m_bCounting = true;
    if (GetSafeHwnd() != nullptr)
        ::KillTimer(GetSafeHwnd(), kFrameTimer);
    Invalidate();
    Name(m_strNamed);
}

void CPicturePane::ResumeStrokes()
{
    m_pStrokes->Timeline().Resume(NowMs());
    Invalidate();
    Name(m_strNamed);
    ScheduleStrokeFrame();
}

// From the first stroke; with animations off the character stands whole.
void CPicturePane::PlayStrokes()
{
    pictures::StrokeTimeline& timeline = m_pStrokes->Timeline();
    timeline.SetPacePercent(PacePercent(), NowMs());
    timeline.Play(NowMs());
    m_bCounting = ClientAreaAnimationOn();
    if (!m_bCounting)
        timeline.SkipToEnd();
    Invalidate();
    Name(m_strNamed);
    ScheduleStrokeFrame();
}

void CPicturePane::TogglePause()
{
    if (!CanPause())
        return;
    if (m_pStrokes != nullptr) {
        if (m_pStrokes->Timeline().Paused())
            ResumeStrokes();
        else
            PauseStrokes(NowMs());
        return;
    }
    pictures::AnimationTimeline& timeline = m_pAnimation->Timeline();
    if (timeline.Running()) {
        timeline.Pause();
        ::KillTimer(GetSafeHwnd(), kFrameTimer);
        return;
    }
    timeline.Resume();
    m_nFrameDueMs = NowMs();
    ScheduleNextFrame();
}

void CPicturePane::Replay()
{
    if (m_pStrokes != nullptr) {
        PlayStrokes();
        return;
    }
    if (m_pAnimation == nullptr || !ClientAreaAnimationOn())
        return;
    ::KillTimer(GetSafeHwnd(), kFrameTimer);
    m_pAnimation->Replay();
    Invalidate();
    m_nFrameDueMs = NowMs();
    ScheduleNextFrame();
}

// Stepping pauses, and works whatever the setting for animations: with
// them off it is how the stroke order is seen.
void CPicturePane::Step(bool bForward)
{
    if (m_pStrokes == nullptr)
        return;
    pictures::StrokeTimeline& timeline = m_pStrokes->Timeline();
    const long long nNowMs = NowMs();
    // Forward from the whole character starts again from its first stroke.
    if (bForward && timeline.ShownAt(nNowMs).nDone >= timeline.StrokeCount())
        timeline.ShowStrokes(0);
    if (bForward)
        timeline.StepForward(nNowMs);
    else
        timeline.StepBack(nNowMs);
    PauseStrokes(nNowMs);
}

void CPicturePane::SetSpeed(AnimationSpeed speed)
{
    LearnerSettings settings = m_settings;
    settings.speed = speed;
    SetSettings(settings);
    // What shows stays; the rest plays at the new pace. A GIF takes it
    // from its next frame's delay.
    if (m_pStrokes != nullptr) {
        m_pStrokes->Timeline().SetPacePercent(PacePercent(), NowMs());
        ScheduleStrokeFrame();
    }
}

bool CPicturePane::RunCommand(UINT nCommand)
{
    LearnerSettings settings = m_settings;
    switch (nCommand) {
    case IDM_COPY_PICTURE:
        CopyPicture();
        return true;
    case IDM_PAUSE:
        TogglePause();
        return true;
    case IDM_REPLAY:
        Replay();
        return true;
    case IDM_NEXT_STROKE:
        Step(true);
        return true;
    case IDM_PREVIOUS_STROKE:
        Step(false);
        return true;
    case IDM_SPEED_SLOW:
        SetSpeed(AnimationSpeed::Slow);
        return true;
    case IDM_SPEED_NORMAL:
        SetSpeed(AnimationSpeed::Normal);
        return true;
    case IDM_SPEED_FAST:
        SetSpeed(AnimationSpeed::Fast);
        return true;
    case IDM_RADICAL_COLOUR:
        settings.bRadicalColour = !settings.bRadicalColour;
        break;
    case IDM_GRID_NONE:
        settings.grid = WritingGrid::None;
        break;
    case IDM_GRID_TIAN:
        settings.grid = WritingGrid::Tian;
        break;
    case IDM_GRID_MI:
        settings.grid = WritingGrid::Mi;
        break;
    case IDM_NEXT_GRID:
        settings.grid = settings.grid == WritingGrid::None   ? WritingGrid::Tian
                        : settings.grid == WritingGrid::Tian ? WritingGrid::Mi
                                                             : WritingGrid::None;
        break;
    default:
        return false;
    }
    SetSettings(settings);
    return true;
}

void CPicturePane::PaintCounterInto(CDC& dc, const RECT& rcInner, UINT nDpi)
{
    if (!CounterShown())
        return;
    // The stroke being drawn counts, and so does the first while it is
    // about to be: "0 / 2" shows only when stepped back to nothing.
    const pictures::StrokeTimeline& timeline = m_pStrokes->Timeline();
    const pictures::StrokesShown shown = timeline.ShownAt(NowMs());
    std::size_t nStroke = shown.nDone + (shown.fCurrent > 0 ? 1 : 0);
    if (nStroke == 0 && !timeline.Paused())
        nStroke = 1;
    static_cast<void>(DrawStrokeCounter(dc, rcInner, nStroke, timeline.StrokeCount(), timeline.Paused(), nDpi));
}

void CPicturePane::AddTooltip()
{
    if (m_tooltip.IsValid() || GetSafeHwnd() == nullptr)
        return;
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    // Owned by the dialog, so that it stays above it, and destroyed before
    // the pane lets its window go.
    m_tooltip.Reset(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                      ::GetParent(GetSafeHwnd()), nullptr, nullptr, nullptr));
    if (!m_tooltip.IsValid())
        return;
    CString strTip;
    strTip.LoadString(IDS_PANE_TIP);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = ::GetParent(GetSafeHwnd());
    tool.uId = reinterpret_cast<UINT_PTR>(GetSafeHwnd());
    tool.lpszText = const_cast<wchar_t*>(strTip.GetString());
    ::SendMessageW(m_tooltip.Get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(m_tooltip.Get(), TTM_SETMAXTIPWIDTH, 0, kTooltipWidth);
    ::SendMessageW(m_tooltip.Get(), TTM_SETDELAYTIME, TTDT_AUTOPOP, kTooltipShownMs);
}
