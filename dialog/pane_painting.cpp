/*
 * Subclasses the pane's window: a window property carries the object's address to the static
 * PaneProc, which passes each message to the earlier procedure and, after WM_PAINT, has the dialog
 * paint the pane's inside.
 */
#include "dialog/pane_painting.h"

#include "dialog/lookup_dialog.h"

namespace {

constexpr wchar_t kPaintingProperty[] = L"lumbek.PanePainting";

}  // namespace

void CPanePainting::Install(HWND hPane, CCompose* pDialog)
{
    // The property is set before the procedure is swapped, because PaneProc finds its object
    // through it. A second call while a pane is held does nothing.
    if (m_hPane != nullptr || hPane == nullptr || !::SetPropW(hPane, kPaintingProperty, this))
        return;
    m_hPane = hPane;
    m_pDialog = pDialog;
    m_pfnPaneProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hPane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CPanePainting::PaneProc)));
    if (m_pfnPaneProc == nullptr) {
        ::RemovePropW(hPane, kPaintingProperty);
        m_hPane = nullptr;
    }
}

void CPanePainting::Remove()
{
    if (m_hPane == nullptr)
        return;
    // A destroyed window has no procedure left to restore; then just the members are cleared.
    if (::IsWindow(m_hPane)) {
        ::SetWindowLongPtrW(m_hPane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnPaneProc));
        ::RemovePropW(m_hPane, kPaintingProperty);
    }
    m_hPane = nullptr;
    m_pfnPaneProc = nullptr;
}

LRESULT CALLBACK CPanePainting::PaneProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    auto* pPainting = static_cast<CPanePainting*>(::GetPropW(hWnd, kPaintingProperty));
    if (pPainting == nullptr)
        return ::DefWindowProcW(hWnd, nMessage, wParam, lParam);
    const LRESULT nResult = ::CallWindowProcW(pPainting->m_pfnPaneProc, hWnd, nMessage, wParam, lParam);
    if (nMessage == WM_PAINT)
        pPainting->m_pDialog->PaintPaneNow();
    return nResult;
}
