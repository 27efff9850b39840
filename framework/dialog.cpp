#include "dialog.h"

#include "device_context.h"
#include "exceptions.h"
#include "module_state.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog()
{
    // The window is gone by now in every run (DoModal sees to it); should it
    // still exist, it must not keep this object's address.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) &&
        ::GetWindowLongPtrW(m_hWnd, DWLP_USER) == reinterpret_cast<LONG_PTR>(this)) {
        ::SetWindowLongPtrW(m_hWnd, DWLP_USER, 0);
        ::DestroyWindow(m_hWnd);
    }
    // A wrapper must not keep a handle that the system may give to another
    // window.
    DetachAll();
}

namespace {

// The owner the modal run uses when the dialog was given no parent: the
// calling thread's active window, as a top-level window, or none.
HWND ChooseOwner(CWnd* pParentWnd)
{
    HWND hOwner = pParentWnd != nullptr ? pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    if (hOwner != nullptr)
        hOwner = ::GetAncestor(hOwner, GA_ROOT);
    return hOwner;
}

}  // namespace

INT_PTR CDialog::DoModal()
{
    HINSTANCE hResource = AfxGetResourceHandle();
    HRSRC hInfo = ::FindResourceW(hResource, m_lpszTemplateName, RT_DIALOG);
    if (hInfo == nullptr)
        return -1;
    HGLOBAL hTemplate = ::LoadResource(hResource, hInfo);
    const void* pTemplate = hTemplate != nullptr ? ::LockResource(hTemplate) : nullptr;
    if (pTemplate == nullptr)
        return -1;

    const CModalRunEnd runEnd(*this, ChooseOwner(m_pParentWnd));
    return ::DialogBoxIndirectParamW(hResource, static_cast<const DLGTEMPLATE*>(pTemplate), runEnd.Owner(),
                                     &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
}

// The system's modal run disables the owner while the dialog runs, enables
// it again and destroys the window when the dialog ends through EndDialog.
// A WM_QUIT, or the window destroyed by someone else, ends the run without
// the first; so, on every way out of the run, the window is gone (one left
// behind would point at an object that the caller is about to destroy) and
// then the owner is given back as it was.
CDialog::CModalRunEnd::CModalRunEnd(CDialog& rDialog, HWND hOwner)
    : m_rDialog(rDialog), m_hOwner(hOwner), m_bOwnerEnabled(hOwner != nullptr && ::IsWindowEnabled(hOwner))
{
}

CDialog::CModalRunEnd::~CModalRunEnd()
{
    if (m_rDialog.m_hWnd != nullptr && ::IsWindow(m_rDialog.m_hWnd))
        ::DestroyWindow(m_rDialog.m_hWnd);
    if (m_bOwnerEnabled && ::IsWindow(m_hOwner) && !::IsWindowEnabled(m_hOwner))
        ::EnableWindow(m_hOwner, TRUE);
}

void CDialog::EndDialog(int nResult)
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData();
    return TRUE;
}

BOOL CDialog::UpdateData()
{
    CDataExchange dx = {this};
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*)
{
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::OnPaint()
{
    // The dialog's own painting is its background (erased by BeginPaint) and
    // its children, which paint themselves: opening and closing the paint
    // cycle validates the window.
    CPaintDC dc(this);
}

void CDialog::BindControl(int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hControl = ::GetDlgItem(m_hWnd, nIDC);
    if (hControl == nullptr)
        return;
    m_boundControls.push_back(&rControl);
    rControl.Attach(hControl);
}

void CDialog::DetachAll()
{
    for (CWnd* pControl : m_boundControls)
        pControl->Detach();
    m_boundControls.clear();
    m_hWnd = nullptr;
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    pDX->m_pDlgWnd->BindControl(nIDC, rControl);
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CDialog* pDialog = nullptr;
    if (nMessage == WM_INITDIALOG) {
        pDialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrW(hWnd, DWLP_USER, lParam);
        pDialog->m_hWnd = hWnd;
    } else {
        pDialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hWnd, DWLP_USER));
    }
    if (pDialog == nullptr)
        return FALSE;

    // A C++ exception (out of memory in a handler) ends that handler's work
    // here, the message unhandled; it must not unwind through the system's code.
    const INT_PTR nResult =
        AfxCallWindowGuarded(hWnd, nMessage, FALSE, [&] { return pDialog->HandleMessage(nMessage, wParam, lParam); });

    if (nMessage == WM_NCDESTROY) {
        // Last message of the window: the object may be destroyed after this,
        // so the window must not point to it any longer.
        ::SetWindowLongPtrW(hWnd, DWLP_USER, 0);
        pDialog->DetachAll();
    }
    return nResult;
}

namespace {

// The dialog manager takes the result of these messages from the dialog
// procedure's return value itself; for every other message the return value
// only says whether the message was handled, and the result goes through
// DWLP_MSGRESULT.
bool IsAnsweredByReturnValue(UINT nMessage)
{
    switch (nMessage) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

}  // namespace

INT_PTR CDialog::HandleMessage(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_INITDIALOG)
        return HandleInitDialog();
    LRESULT lResult = 0;
    if (!DispatchMessageMap(nMessage, wParam, lParam, &lResult))
        return FALSE;
    if (IsAnsweredByReturnValue(nMessage))
        return static_cast<INT_PTR>(lResult);
    ::SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, lResult);
    return TRUE;
}

BOOL CDialog::HandleInitDialog()
{
    RECT rcBefore{};
    ::GetWindowRect(m_hWnd, &rcBefore);
    BOOL bResult = FALSE;
    if (!AfxCallGuarded([&] { bResult = OnInitDialog(); })) {
        // Initialisation that ran out of memory left the dialog half made,
        // its controls perhaps unbound: it closes as if cancelled, once
        // what was queued before has run, through its own cancel handling.
        ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    RECT rcAfter{};
    ::GetWindowRect(m_hWnd, &rcAfter);
    // Centred only when initialisation neither moved nor showed the window.
    if (!::EqualRect(&rcBefore, &rcAfter) || ::IsWindowVisible(m_hWnd))
        return bResult;
    CenterWindow();
    return bResult;
}

void CDialog::CenterWindow()
{
    RECT rcDialog{};
    ::GetWindowRect(m_hWnd, &rcDialog);

    HMONITOR hMonitor = ::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(hMonitor, &monitor);
    RECT rcArea = monitor.rcWork;

    HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
    RECT rcCentre = rcArea;
    if (hOwner != nullptr && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        ::GetWindowRect(hOwner, &rcCentre);

    const int cx = rcDialog.right - rcDialog.left;
    const int cy = rcDialog.bottom - rcDialog.top;
    int x = (rcCentre.left + rcCentre.right) / 2 - cx / 2;
    int y = (rcCentre.top + rcCentre.bottom) / 2 - cy / 2;
    // Keep the whole dialog on the work area.
    if (x + cx > rcArea.right)
        x = rcArea.right - cx;
    if (x < rcArea.left)
        x = rcArea.left;
    if (y + cy > rcArea.bottom)
        y = rcArea.bottom - cy;
    if (y < rcArea.top)
        y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
