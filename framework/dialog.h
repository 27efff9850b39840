#pragma once
// Modal dialogs from templates in the current resource module.

#include <windows.h>

#include <vector>

#include "wnd.h"

class CDialog;

struct CDataExchange {
    CDialog* m_pDlgWnd;
};

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog on this thread until it ends; -1 when the window could
    // not be created (template missing, for instance).
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    // Runs DoDataExchange, which binds the controls.
    BOOL UpdateData();

    // Binds a control of this dialog to a wrapper for the window's lifetime.
    void BindControl(int nIDC, CWnd& rControl);

protected:
    // Centres the dialog on its owner, or on the work area without one,
    // kept on the work area.
    void CenterWindow();
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();
    void OnPaint();

    const wchar_t* m_lpszTemplateName;
    CWnd* m_pParentWnd;

private:
    class CModalRunEnd {
    public:
        CModalRunEnd(CDialog& rDialog, HWND hOwner);
        ~CModalRunEnd();
        CModalRunEnd(const CModalRunEnd&) = delete;
        CModalRunEnd& operator=(const CModalRunEnd&) = delete;
        HWND Owner() const { return m_hOwner; }

    private:
        CDialog& m_rDialog;
        HWND m_hOwner;
        bool m_bOwnerEnabled;
    };

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);
    BOOL HandleInitDialog();
    void DetachAll();

    std::vector<CWnd*> m_boundControls;

    DECLARE_MESSAGE_MAP()
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
