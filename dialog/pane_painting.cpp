#include "dialog/pane_painting.h"

#include "dialog/lookup_dialog.h"

void CPanePainting::Install(HWND hPane, CCompose* pDialog)
{
    if (GetSafeHwnd() != nullptr || pDialog == nullptr)
        return;
    m_pDialog = pDialog;
    Subclass(hPane);
}

LRESULT CPanePainting::WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const LRESULT nResult = Default(nMessage, wParam, lParam);
    // Out of GDI objects the painter gives up (the hatch brush raises); the
    // pane keeps its frame, and the guard around this procedure ends it.
    if (nMessage == WM_PAINT)
        m_pDialog->PaintPaneNow();
    return nResult;
}
