#include "dialog/lookup_dialog.h"

#include "dialog/window_dpi.h"

IMPLEMENT_DYNAMIC(CCompose, CDialog)

BEGIN_MESSAGE_MAP(CCompose, CDialog)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_COMPOSE_QUERY, OnHostText)
    ON_MESSAGE(WM_SETTINGCHANGE, OnSettingChange)
    ON_MESSAGE(WM_DPICHANGED, OnDpiChanged)
    ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
    ON_BN_CLICKED(IDOK, OnQuery)
    ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CCompose::CCompose() : CDialog(IDD_COMPOSE, nullptr)
{
}

CCompose::~CCompose() = default;

void CCompose::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DESCRIPTION, m_stDescription);
    DDX_Control(pDX, IDC_PICTURE, m_stPicture);
    DDX_Control(pDX, IDC_CHAR, m_edChar);
}

BOOL CCompose::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The pane's frame is painted by the pane alone, and the dialog's own
    // paint leaves every control's pixels as they are.
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, ::GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_CLIPCHILDREN);
    m_nDpi = WindowDpi(m_hWnd);
    MakeFonts(false);
    m_descriptionBox.Install(m_stDescription.GetSafeHwnd());
    m_editWheel.Install(m_edChar.GetSafeHwnd(), m_descriptionBox);
    m_pane.Install();
    m_paneKeys.Install(m_edChar, m_stPicture);
    // Read at each start: a choice made in another dialog, of this host or
    // another, holds here from now on.
    m_pane.LoadSettings();
    RecordTemplateLayout();

    ShowDescription();
    // Grown for its description, the dialog is centred at its new size, as
    // the template's would be.
    if (m_nGrowth != 0)
        CenterWindow();

    m_source.Open(m_strBasePath);
    LoadCharPicture();

    m_edChar.SetFocus();
    m_edChar.SetWindowText(m_strChar);
    m_edChar.SendMessage(EM_SETSEL, 0, -1);
    m_edChar.SendMessage(EM_SCROLLCARET, 0, 0);
    return FALSE;
}

// Behind a line feed: the control's first line stays empty, which sets the
// text off from the sunken edge above it; the host's descriptions are
// written for that.
void CCompose::ShowDescription()
{
    m_stDescription.SetWindowText(CString(L"\n") + m_strDescription);
    FitToDescription();
}

void CCompose::MakeFonts(bool bButtonsToo)
{
    // Scaled with the dialog, whose template scales with its own font. Each
    // old font is deleted only once its controls have the new one.
    auto pTextFont = std::make_unique<CFont>();
    pTextFont->Attach(::CreateFontW(ScaleToDpi(kTextFontHeight, m_nDpi), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    FF_SWISS | DEFAULT_PITCH, kTextFontFace));
    m_stDescription.SetFont(pTextFont.get(), TRUE);
    m_edChar.SetFont(pTextFont.get(), TRUE);
    m_pTextFont = std::move(pTextFont);
    if (!bButtonsToo)
        return;
    LOGFONTW dialogFont{};
    HGDIOBJ hDialogFont = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT, 0, 0));
    if (hDialogFont == nullptr || ::GetObjectW(hDialogFont, sizeof(dialogFont), &dialogFont) == 0)
        return;
    dialogFont.lfHeight =
        ::MulDiv(dialogFont.lfHeight, static_cast<int>(m_nDpi), static_cast<int>(m_templateLayout.nDpi));
    auto pButtonFont = std::make_unique<CFont>();
    pButtonFont->Attach(::CreateFontIndirectW(&dialogFont));
    if (pButtonFont->GetSafeHandle() == nullptr)
        return;
    for (int nId : {IDOK, IDCANCEL})
        ::SendMessageW(::GetDlgItem(m_hWnd, nId), WM_SETFONT, reinterpret_cast<WPARAM>(pButtonFont->GetSafeHandle()),
                       TRUE);
    m_pButtonFont = std::move(pButtonFont);
}

LRESULT CCompose::OnSettingChange(WPARAM wParam, LPARAM)
{
    if (wParam == SPI_SETCLIENTAREAANIMATION)
        AfxCallGuarded([&] { m_pane.FollowAnimationSetting(); });
    return 0;
}

// The system suggests where the dialog goes at the new DPI; it takes that
// place, is laid out as the template is at that DPI, and fits its
// description there again.
LRESULT CCompose::OnDpiChanged(WPARAM wParam, LPARAM lParam)
{
    const UINT nNewDpi = LOWORD(wParam);
    const auto* pSuggested = reinterpret_cast<const RECT*>(lParam);
    if (nNewDpi == 0 || pSuggested == nullptr)
        return 0;
    AfxCallGuarded([&] {
        const UINT nOldDpi = m_nDpi;
        m_nDpi = nNewDpi;
        MakeFonts(true);
        m_nUnfittedHeight = (pSuggested->bottom - pSuggested->top) -
                            ::MulDiv(m_nGrowth, static_cast<int>(nNewDpi), static_cast<int>(nOldDpi));
        ::SetWindowPos(m_hWnd, nullptr, pSuggested->left, pSuggested->top, pSuggested->right - pSuggested->left,
                       pSuggested->bottom - pSuggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        FitToDescription();
        m_pane.SetDpi(nNewDpi);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    });
    return 0;
}

// The wheel over the dialog's own face scrolls the description when that
// scrolls.
LRESULT CCompose::OnMouseWheel(WPARAM wParam, LPARAM lParam)
{
    if (m_descriptionBox.Scrolling())
        m_stDescription.SendMessage(WM_MOUSEWHEEL, wParam, lParam);
    return 0;
}

void CCompose::OnDestroy()
{
    m_editWheel.Remove();
    m_descriptionBox.Remove();
    m_paneKeys.Remove();
    m_pane.Remove();
    m_source.Close();
}

// The pane paints itself, its inside after its frame; the dialog's paint
// has it paint through that same path, whatever region was invalidated.
void CCompose::OnPaint()
{
    if (IsIconic()) {
        CPaintDC dc(this);
        return;
    }
    CDialog::OnPaint();
    m_pane.RedrawNow();
}

// The pane takes its own right-clicks; a menu asked for from the keyboard
// is the pane's too, the dialog's only menu.
void CCompose::OnContextMenu(HWND, POINT ptScreen)
{
    if (ptScreen.x == -1 && ptScreen.y == -1)
        m_stPicture.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_stPicture.GetSafeHwnd()),
                                MAKELPARAM(-1, -1));
}
