#pragma once
// White-box runs of the lookup dialog, for test programs that link the
// dialog library and res/lumbek.rc: the real CCompose, run modally inside the
// plug-in's module state, with a test's inspection right after its
// initialisation; then the dialog ends before it is ever shown, and its
// window is destroyed as after any run.

#include <functional>

#include "dialog/lookup_dialog.h"

namespace test_support {

class ComposeProbe : public CCompose {
public:
    // Runs on the dialog's thread with the window, the controls, the picture
    // source and the first picture in place.
    std::function<void(ComposeProbe&)> m_inspect;

    INT_PTR Run()
    {
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        return DoModal();
    }

protected:
    BOOL OnInitDialog() override
    {
        const BOOL bResult = CCompose::OnInitDialog();
        if (m_inspect)
            m_inspect(*this);
        EndDialog(IDCANCEL);
        return bResult;
    }
};

}  // namespace test_support
