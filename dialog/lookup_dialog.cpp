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
    ON_MESSAGE(WM_TIMER, OnTimer)
    ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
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
    m_panePainting.Install(m_stPicture, this);

    ShowDescription();

    m_source.Open(m_strBasePath);
    LoadCharPicture();
    NamePicturePane();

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
    // Nothing of an animation outlives the dialog: its timer, its canvas.
    StopAnimation();
    m_copyKey.Remove();
    m_panePainting.Remove();
    m_source.Close();
}
