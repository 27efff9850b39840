#include "dialog/lookup_dialog.h"

#include "dialog/window_dpi.h"

IMPLEMENT_DYNAMIC(CCompose, CDialog)

BEGIN_MESSAGE_MAP(CCompose, CDialog)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_COMPOSE_QUERY, OnHostText)
    ON_BN_CLICKED(IDOK, OnQuery)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(IDM_COPY_PICTURE, OnCopyPicture)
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

    m_pTextFont = std::make_unique<CFont>();
    // Scaled with the dialog, whose template scales with its own font.
    m_pTextFont->Attach(::CreateFontW(ScaleToDpi(kTextFontHeight, WindowDpi(m_hWnd)), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                      FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      FF_SWISS | DEFAULT_PITCH, kTextFontFace));
    m_stDescription.SetFont(m_pTextFont.get(), TRUE);
    m_edChar.SetFont(m_pTextFont.get(), TRUE);
    m_copyKey.Install(m_edChar, IDM_COPY_PICTURE);
    m_pane.Install();

    ShowDescription();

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
}

void CCompose::OnDestroy()
{
    m_copyKey.Remove();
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

// The edit box's copy key sends this command.
void CCompose::OnCopyPicture()
{
    m_pane.CopyPicture();
}
