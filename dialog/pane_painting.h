#pragma once
// The pane paints its own inside. It is an etched-frame static, whose own
// paint draws a frame two pixels wide; the inner of the two lines must show
// the hatch, so whenever the pane paints, alone or as part of the dialog,
// the dialog's painter follows on the pane's own paint.

#include <windows.h>

class CCompose;

class CPanePainting {
public:
    CPanePainting() = default;
    ~CPanePainting() { Remove(); }
    CPanePainting(const CPanePainting&) = delete;
    CPanePainting& operator=(const CPanePainting&) = delete;

    // Paints the dialog's pane inside after each paint of hPane's own.
    void Install(HWND hPane, CCompose* pDialog);
    // Gives the pane its own window procedure back; before it is gone.
    void Remove();

private:
    static LRESULT CALLBACK PaneProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);

    HWND m_hPane = nullptr;
    CCompose* m_pDialog = nullptr;
    WNDPROC m_pfnPaneProc = nullptr;
};
