#pragma once
// CPicturePane: the dialog's picture pane, a control that owns what it
// shows. It is the template's etched-frame static (IDC_PICTURE), taken over
// through a subclass: it paints its inside in its own WM_PAINT, plays an
// animation on its own timer, takes its own clicks and menu, copies its
// picture and carries its accessible name. The dialog only tells it what to
// show.

#include <windows.h>

#include <memory>

#include "dialog/pane_animation.h"
#include "framework/afx.h"
#include "framework/scoped_handle.h"
#include "framework/window_subclass.h"
#include "image/image_holder.h"

// The character drawn in the pane when no picture of it can be shown: its
// cell height at 96 DPI, and a muted gray that reads as a stand-in, unlike
// any picture's own colours and the hatch's 0xF0F0F0.
constexpr int kStandInHeight = 64;
constexpr COLORREF kStandInColour = RGB(160, 160, 160);

// What a lookup found for the pane: the first frame as the platform decoded
// it, and the picture's own bytes (what copying puts on the clipboard, and
// what an animation plays).
struct PanePicture {
    CBitmap bitmap;
    CScopedMovableBlock data;
    DWORD nBytes = 0;
    // The character's own picture, not blank.gif.
    bool bOwn = false;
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

    // strChar's picture, from its first frame; an animation plays.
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

    // Only the character's own picture is copied: blank.gif is not it.
    bool CanCopyPicture() const;
    // The shown picture to the clipboard: a bitmap with its transparent
    // colour on white, and the picture's own bytes.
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
    // Asks for a paint of the whole pane.
    void Invalidate();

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

    // A packed bitmap (CF_DIB) of the picture on white, or empty.
    CScopedMovableBlock MakePictureDib();

    // m_image holds the character's own picture, not blank.gif or nothing.
    bool m_bOwnPictureShown = false;
    // The picture's own data as it was decoded, for copying and playing it.
    CScopedMovableBlock m_hPictureData;
    DWORD m_nPictureBytes = 0;
    // The character drawn when no picture is shown, or empty.
    CString m_strStandIn;
    long long m_nFrameDueMs = 0;
};
