#pragma once
// CCompose: the lookup dialog that query runs for one character.

#include <windows.h>

#include <memory>

#include "dialog/copy_key.h"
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
    CCopyPictureKey m_copyKey;

    // Reads m_strChar's picture from the source and tells the pane to show
    // it; false when there is none (the pane then shows the stand-in).
    bool LoadCharPicture();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void OnDestroy();
    void OnPaint();
    void OnContextMenu(HWND hWnd, POINT ptScreen);
    void OnCopyPicture();
    LRESULT OnHostText(WPARAM wParam, LPARAM lParam);
    void OnQuery();

private:
    void ShowHostText(const wchar_t* pszText);
    void ShowDescription();

    DECLARE_MESSAGE_MAP()
};
