#include "dialog/lookup_dialog.h"

#include "dialog/char_index.h"
#include "dialog/picture_library.h"

IMPLEMENT_DYNAMIC(CCompose, CDialog)

BEGIN_MESSAGE_MAP(CCompose, CDialog)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_COMPOSE_QUERY, OnHostText)
    ON_BN_CLICKED(IDOK, OnQuery)
END_MESSAGE_MAP()

namespace {

// "宋体", the face of the description and the edit box.
constexpr wchar_t kTextFontFace[] = L"\u5B8B\u4F53";

}  // namespace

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
    m_pTextFont->Attach(::CreateFontW(14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                      FF_SWISS | DEFAULT_PITCH, kTextFontFace));
    m_stDescription.SetFont(m_pTextFont.get(), TRUE);
    m_edChar.SetFont(m_pTextFont.get(), TRUE);

    m_stDescription.SetWindowText(CString(L"\n") + m_strDescription);

    OpenPictureSource();
    LoadCharPicture();

    m_edChar.SetFocus();
    m_edChar.SetWindowText(m_strChar);
    m_edChar.SendMessage(EM_SETSEL, 0, -1);
    m_edChar.SendMessage(EM_SCROLLCARET, 0, 0);
    return FALSE;
}

void CCompose::OpenPictureSource()
{
    // Only the library's resources are used, so it is mapped as data: none
    // of its code runs in the host's process.
    constexpr DWORD kAsResourceData = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
    m_hPictureLib = ::LoadLibraryExW(m_strBasePath + L"\\plugin\\mirta.dll", nullptr, kAsResourceData);
    if (m_hPictureLib == nullptr)
        m_hPictureLib = ::LoadLibraryExW(m_strBasePath + L"\\plugin\\sovel.dll", nullptr, kAsResourceData);
    if (m_hPictureLib == nullptr) {
        m_bFolderMode = true;
        return;
    }
    m_bFolderMode = false;
    CopyCharIndex();
}

void CCompose::CopyCharIndex()
{
    // The dialog keeps its own copy so that the search never depends on how
    // long the library's resource memory stays mapped. An index whose range
    // leaves the library is no index.
    const void* pResource = nullptr;
    DWORD nBytes = 0;
    if (LockLibraryResource(m_hPictureLib, MAKEINTRESOURCEW(IDR_CHAR_INDEX), kCharIndexType, &pResource, &nBytes) !=
            ResourceLookup::Found ||
        nBytes == 0)
        return;
    HGLOBAL hBlock = CopyToMovableBlock(pResource, nBytes);
    if (hBlock == nullptr)
        return;
    void* pBlock = ::GlobalLock(hBlock);
    if (pBlock == nullptr) {
        ::GlobalFree(hBlock);
        return;
    }
    m_hCharIndex = hBlock;
    m_pCharIndex = static_cast<const WORD*>(pBlock);
    m_nCharIndexUnits = nBytes / sizeof(WORD);
}

void CCompose::OnDestroy()
{
    if (m_pCharIndex != nullptr) {
        ::GlobalUnlock(m_hCharIndex);
        ::GlobalFree(m_hCharIndex);
    }
    if (m_hPictureLib != nullptr)
        ::FreeLibrary(m_hPictureLib);
    m_pCharIndex = nullptr;
    m_hCharIndex = nullptr;
    m_nCharIndexUnits = 0;
    m_hPictureLib = nullptr;
}
