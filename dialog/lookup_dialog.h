#pragma once
// CCompose: the lookup dialog that query runs for one character.

#include <windows.h>

#include <memory>

#include "dialog/pane_keys.h"
#include "dialog/description_box.h"
#include "dialog/picture_pane.h"
#include "dialog/picture_source.h"
#include "dialog/text_face.h"
#include "framework/afx.h"
#include "image/image_holder.h"
#include "res/resource.h"

// WM_COMPOSE_QUERY, the message between the dialog and its host.
#include "lumbek.h"

// The description's and the edit box's cell height at 96 DPI.
constexpr int kTextFontHeight = 14;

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
    // The buttons' font, remade from the dialog's when the DPI changes.
    std::unique_ptr<CFont> m_pButtonFont;

public:
    // The picture pane: what it shows, its painting, timer, name, copying.
    CPicturePane m_pane;
    // Where the pictures come from.
    CPictureSource m_source;

    HWND m_hHostWnd = nullptr;
    CString m_strDescription;
    CString m_strChar;
    CString m_strBasePath;
    // The pane's and the source's state, under the names the dialog has
    // always given them.
    RECT& m_rcPicture = m_pane.m_rcPicture;
    CNivImage& m_image = m_pane.m_image;
    CStatic m_stDescription;
    CStatic& m_stPicture = m_pane.m_stPicture;
    bool& m_bFolderMode = m_source.m_bFolderMode;
    CScopedModule& m_hPictureLib = m_source.m_hPictureLib;
    const WORD*& m_pCharIndex = m_source.m_pCharIndex;
    CScopedLockedMovableBlock& m_hCharIndex = m_source.m_hCharIndex;
    CEdit m_edChar;
    // The pane's keys, taken while the edit box has the focus.
    CPaneKeys m_paneKeys;
    CDescriptionBox m_descriptionBox;
    CWheelToDescription m_editWheel;

    // The DPI the dialog is drawn at: the window's at opening, then the one
    // each DPI change gives.
    UINT m_nDpi = USER_DEFAULT_SCREEN_DPI;
    // The controls as the template placed them, in client pixels at nDpi:
    // the description, the pane, the edit box, the two buttons.
    struct TemplateLayout {
        UINT nDpi = USER_DEFAULT_SCREEN_DPI;
        RECT items[5] = {};
    } m_templateLayout;
    // The dialog's height before the description grew it, and the growth.
    int m_nUnfittedHeight = 0;
    int m_nGrowth = 0;

    // Reads m_strChar's picture from the source and tells the pane to show
    // it; false when there is none (the pane then shows the stand-in).
    bool LoadCharPicture();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnDestroy();
    void OnPaint();
    void OnContextMenu(HWND hWnd, POINT ptScreen);
    LRESULT OnHostText(WPARAM wParam, LPARAM lParam);
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnDpiChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    void OnQuery();

private:
    void ShowHostText(const wchar_t* pszText);
    void ShowDescription();
    // The text font at m_nDpi for the description and the edit box; with
    // bButtonsToo, the dialog's own font scaled from the template's DPI to
    // m_nDpi for the buttons.
    void MakeFonts(bool bButtonsToo);
    void RecordTemplateLayout();
    // Lays the controls out as the template does at m_nDpi, then grows the
    // box, the dialog and the pane's place to the description's height.
    void FitToDescription();

    DECLARE_MESSAGE_MAP()
};
