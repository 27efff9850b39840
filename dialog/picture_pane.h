#pragma once
// CPicturePane: the dialog's picture pane, a control that owns what it
// shows. It is the template's etched-frame static (IDC_PICTURE), taken over
// through a subclass: it paints its inside in its own WM_PAINT, plays an
// animation on its own timer, takes its own clicks and menu, copies its
// picture and carries its accessible name. The dialog only tells it what to
// show.

#include <windows.h>

#include <memory>

#include "dialog/learner_settings.h"
#include "dialog/pane_animation.h"
#include "dialog/stand_in_font.h"
#include "framework/afx.h"
#include "framework/scoped_handle.h"
#include "framework/window_subclass.h"
#include "image/image_holder.h"
#include "pictures/stroke_animation.h"

// The character drawn in the pane when no picture of it can be shown: its
// cell height at 96 DPI, and a muted gray that reads as a stand-in, unlike
// any picture's own colours and the hatch's 0xF0F0F0, yet 4.5:1 against
// white (WCAG's contrast of text; graphics need 3:1).
constexpr int kStandInHeight = 64;
constexpr COLORREF kStandInColour = RGB(118, 118, 118);

// What a lookup found for the pane: the first frame as the platform decoded
// it, and the picture's own bytes (what copying puts on the clipboard, and
// what an animation plays). With strokes the pane draws them instead, and
// the picture, when there is one, is only copied.
struct PanePicture {
    CBitmap bitmap;
    CScopedMovableBlock data;
    DWORD nBytes = 0;
    // The character's own picture, not blank.gif.
    bool bOwn = false;
    bool bStrokes = false;
    pictures::CharStrokes strokes;
};

class CPicturePane : public CWindowSubclass {
public:
    CPicturePane() = default;
    ~CPicturePane() override;

    // The frame timer, set on the pane's own window.
    static constexpr UINT_PTR kFrameTimer = 1;

    // Takes over m_stPicture's window, once the dialog has bound it.
    void Install();
    // Ends an animation and its timer, and lets the window go. The still
    // picture stays held until the pane is destroyed.
    void Remove();

    // strChar's picture, from its first frame; an animation plays. Strokes
    // play stroke by stroke from the first.
    void Show(const CString& strChar, PanePicture picture);
    // No picture for strChar: the hatch, with the character drawn as a
    // stand-in where a font can draw it (not empty, white space or half a
    // surrogate pair).
    void ShowNothing(const CString& strChar);
    // strChar was not looked up (nobody to look it up for): the picture
    // shown stays, but is no longer taken for strChar's own, and no
    // stand-in is drawn.
    void ShowUnread(const CString& strChar);

    // Paints the inside, (1, 1) to (w - 2, h - 2): the hatch with the
    // current picture centred on it, its transparent colour letting the
    // hatch show. dc covers a pane of this size; its outer ring of one pixel
    // is left as it is. At nDpi the picture and the stand-in glyph are
    // scaled from 96 DPI.
    void PaintInto(CDC& dc, SIZE size, UINT nDpi = USER_DEFAULT_SCREEN_DPI);
    // Records m_rcPicture, then has the pane paint itself, frame and inside,
    // before this returns.
    void RedrawNow();

    // The stroke picture held still at this time of its play, as a pause
    // there would hold it (a screenshot of a stroke half drawn); a click
    // resumes it. Nothing when the pane shows no strokes.
    void HoldStrokesAt(long long nElapsedMs);
    // The strokes shown, or null.
    const pictures::StrokeAnimation* Strokes() const { return m_pStrokes.get(); }
    // The size of the picture's own bytes kept for copying and playing.
    DWORD PictureBytes() const { return m_nPictureBytes; }
    // The DPI the pane draws at from now on, as the dialog learnt it from a
    // DPI change; until then (0) the window's own DPI at each paint.
    void SetDpi(UINT nDpi);
    // The system's setting for animations changed: turned off, a playing
    // animation shows its last frame at once; turned on, an animation that
    // the setting had stopped plays from its first frame.
    void FollowAnimationSetting();

    // The learner's settings (pane_learner.cpp): where they are kept (the
    // user's key unless a test gives its own), read at the dialog's start
    // and written at each change.
    void UseSettingsKey(HKEY hRoot, const wchar_t* pszSubKey);
    void LoadSettings();
    const LearnerSettings& Settings() const { return m_settings; }
    // A command of the pane's menu or keys (res/resource.h's IDM_...);
    // false for one that is not the pane's.
    bool RunCommand(UINT nCommand);
    // Whether the stroke counter shows, and with the pause sign.
    bool CounterShown() const;
    bool StrokesPaused() const;

    // Only the character's own picture is copied: blank.gif is not it.
    bool CanCopyPicture() const;
    // The shown picture to the clipboard: a bitmap with its transparent
    // colour on white, and the picture's own bytes; for strokes, the whole
    // character at its shown size on white, its SVG, and its GIF's bytes
    // when it has one.
    void CopyPicture();

    // The control, bound by the dialog.
    CStatic m_stPicture;
    // Its client rectangle (origin 0, 0), recorded at each of its paints.
    RECT m_rcPicture = {0, 0, 0, 0};

private:
    // A picture of more than one frame. Declared before m_image, which
    // borrows its canvas, so that m_image lets go of it first.
    std::unique_ptr<CPaneAnimation> m_pAnimation;

public:
    // The picture shown: a still, or the animation's canvas.
    CNivImage m_image;

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    // The inside painted into the pane's own DC, as it is now.
    void PaintNow();
    // The pane's accessible name for strChar and what it now shows.
    void Name(const CString& strChar);
    // Asks for a paint of the pane's inside: its frame stays as it is.
    void Invalidate();
    // Paints the inside through BeginPaint, the frame left alone.
    void PaintInsideOnly();

    // Shows the animation from its first frame, or at once its last when
    // the system's setting for animations is off.
    void ShowAnimation(std::unique_ptr<CPaneAnimation> pAnimation);
    // Ends the animation and its timer; the pane is left empty.
    void StopAnimation();
    // Sets the timer for the frame after the one shown, due its delay after
    // m_nFrameDueMs.
    void ScheduleNextFrame();
    void OnFrameTimer();
    // Pauses, resumes or replays the animation.
    void OnClick(POINT pt);
    void OnContextMenu(POINT ptScreen);
    // The menu's items with their states and checks.
    bool FillMenu(HMENU hMenu) const;
    // Whether pausing, stepping and replaying can act now.
    bool CanPause() const;
    bool CanStep() const { return m_pStrokes != nullptr; }
    bool CanReplay() const;

    // The learner's controls (pane_learner.cpp).
    void TogglePause();
    void Replay();
    void Step(bool bForward);
    void SetSpeed(AnimationSpeed speed);
    void SetSettings(const LearnerSettings& settings);
    // The tooltip on the pane that names its click, keys and menu.
    void AddTooltip();
    // The strokes' pace in percent at the learner's speed.
    int PacePercent() const;
    // The counter into the painted inside.
    void PaintCounterInto(CDC& dc, const RECT& rcInner, UINT nDpi);

    // A packed bitmap (CF_DIB) of the picture on white, or empty.
    CScopedMovableBlock MakePictureDib();

    // Strokes (pane_strokes.cpp): shown from their first, or whole when
    // the system's setting for animations is off.
    void ShowStrokes(const CString& strChar, PanePicture picture);
    // The timer for the next change of the picture, or none when it stands.
    void ScheduleStrokeFrame();
    void OnStrokeTimer();
    void OnStrokeClick();
    // Held where the play stands at nNowMs.
    void PauseStrokes(long long nNowMs);
    void ResumeStrokes();
    void PlayStrokes();
    // Draws the strokes as they stand now into rcInner of dc.
    void PaintStrokesInto(CDC& dc, const RECT& rcInner, UINT nDpi);
    // The frame's side in pixels as the pane shows it now, and its DPI.
    UINT ShownDpi() const;
    int ShownStrokeSide() const;
    // Clipboard blocks of the whole character: a packed bitmap on white,
    // nSide a side, and its SVG.
    CScopedMovableBlock MakeStrokeDib(int nSide) const;
    CScopedMovableBlock MakeStrokeSvg(int nSide) const;
    void CopyStrokes();

    std::unique_ptr<pictures::StrokeAnimation> m_pStrokes;

    // m_image holds the character's own picture, not blank.gif or nothing.
    bool m_bOwnPictureShown = false;
    // The picture's own data as it was decoded, for copying and playing it.
    CScopedMovableBlock m_hPictureData;
    DWORD m_nPictureBytes = 0;
    // The character drawn when no picture is shown, or empty, and how.
    CString m_strStandIn;
    StandInText m_standIn;
    UINT m_nDpi = 0;
    // The setting for animations as the pane last followed it.
    bool m_bAnimationsOn = true;
    long long m_nFrameDueMs = 0;

    // The character the accessible name was last made for.
    CString m_strNamed;
    LearnerSettings m_settings;
    HKEY m_hSettingsRoot = HKEY_CURRENT_USER;
    CString m_strSettingsKey = kLearnerSettingsKey;
    // The strokes were played or stepped through since they were shown, so
    // the counter tells where they stand (not when they were shown whole at
    // once, with animations off).
    bool m_bCounting = false;
    CScopedWindow m_tooltip;
};
