#pragma once
// CCompose: the lookup dialog that query runs for one character.

#include <windows.h>

#include <memory>

#include "dialog/copy_key.h"
#include "dialog/pane_painting.h"
#include "dialog/pane_animation.h"
#include "dialog/picture_source.h"
#include "framework/afx.h"
#include "image/image_holder.h"
#include "res/resource.h"

// WM_COMPOSE_QUERY, the message between the dialog and its host.
#include "lumbek.h"

// "宋体": the face of the description, the edit box and the stand-in glyph.
constexpr wchar_t kTextFontFace[] = L"\u5B8B\u4F53";
// The description's and the edit box's cell height at 96 DPI.
constexpr int kTextFontHeight = 14;
// The character drawn in the pane when no picture of it can be shown: its
// cell height at 96 DPI, and a muted gray that reads as a stand-in, unlike
// any picture's own colours and the hatch's 0xF0F0F0.
constexpr int kStandInHeight = 64;
constexpr COLORREF kStandInColour = RGB(160, 160, 160);

class CCompose : public CDialog {
    DECLARE_DYNAMIC(CCompose)
public:
    CCompose();
    ~CCompose() override;

    enum { IDD = IDD_COMPOSE };

private:
    // Declared first so that it is deleted after every other member: the
    // controls that use it are gone by then.
    std::unique_ptr<CFont> m_pTextFont;

public:
    HWND m_hHostWnd = nullptr;
    CString m_strDescription;
    CString m_strChar;
    CString m_strBasePath;
    RECT m_rcPicture = {0, 0, 0, 0};
    // A picture of more than one frame. Declared before m_image, which
    // borrows its canvas, so that m_image lets go of it first.
    std::unique_ptr<CPaneAnimation> m_pAnimation;
    CNivImage m_image;
    CStatic m_stDescription;
    CStatic m_stPicture;
    // Where the pictures come from; its state keeps the dialog's names.
    CPictureSource m_source;
    bool& m_bFolderMode = m_source.m_bFolderMode;
    CScopedModule& m_hPictureLib = m_source.m_hPictureLib;
    const WORD*& m_pCharIndex = m_source.m_pCharIndex;
    CScopedLockedMovableBlock& m_hCharIndex = m_source.m_hCharIndex;
    size_t& m_nCharIndexUnits = m_source.m_nCharIndexUnits;
    CEdit m_edChar;
    // m_image holds the character's own picture, not blank.gif or nothing.
    bool m_bOwnPictureShown = false;
    // The picture's own data as it was decoded, for copying it.
    CScopedMovableBlock m_hPictureData;
    DWORD m_nPictureBytes = 0;
    CCopyPictureKey m_copyKey;
    CPanePainting m_panePainting;

    bool LoadCharPicture();

    // The dialog's timer that steps m_pAnimation, one frame at a time.
    static constexpr UINT_PTR kFrameTimer = 1;
    // Shows the animation from its first frame, or at once its last when
    // the system's setting for animations is off.
    void ShowAnimation(std::unique_ptr<CPaneAnimation> pAnimation);
    // Ends the animation and its timer; the pane is left empty.
    void StopAnimation();
    // Gives the pane the accessible name of what it now shows.
    void NamePicturePane();

    // Only the character's own picture is copied: blank.gif is not it.
    bool CanCopyPicture() const;
    // The shown picture to the clipboard: a bitmap with its transparent
    // colour on white, and the GIF's own bytes.
    void CopyPicture();

    // Paints the pane's inside, (1, 1) to (w - 2, h - 2): the hatch with the
    // current picture centred on it, its transparent colour letting the
    // hatch show. dc covers a pane of this size; its outer ring of one pixel
    // is left as it is.
    // At nDpi the picture and the stand-in glyph are scaled from 96 DPI.
    void PaintPane(CDC& dc, SIZE size, UINT nDpi = USER_DEFAULT_SCREEN_DPI);
    // The inside painted into the pane's own DC, as it is now.
    void PaintPaneNow();
    // Whether the pane draws the character itself: no picture is shown, and
    // the character is one a font can draw (not empty, white space or half
    // a surrogate pair), looked up for a host.
    bool ShowsStandInGlyph() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnDestroy();
    void OnPaint();
    void OnContextMenu(HWND hWnd, POINT ptScreen);
    void OnCopyPicture();
    LRESULT OnHostText(WPARAM wParam, LPARAM lParam);
    void OnQuery();
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);

private:
    void ShowHostText(const wchar_t* pszText);
    void ShowDescription();
    // A packed bitmap (CF_DIB) of the picture on white, or empty.
    CScopedMovableBlock MakePictureDib();
    // An animation of the decoded picture's data, or null for a still.
    static std::unique_ptr<CPaneAnimation> AnimationOf(HGLOBAL hData, DWORD nBytes);
    // Sets the timer for the frame after the one shown, due its delay after
    // m_nFrameDueMs.
    void ScheduleNextFrame();
    long long m_nFrameDueMs = 0;

    DECLARE_MESSAGE_MAP()
};
