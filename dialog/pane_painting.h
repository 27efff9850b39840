#pragma once
// The pane paints its own inside. It is an etched-frame static, whose own
// paint draws a frame two pixels wide; the inner of the two lines must show
// the hatch, so whenever the pane paints, alone or as part of the dialog,
// the dialog's painter follows on the pane's own paint.

#include <windows.h>

#include "framework/window_subclass.h"

class CCompose;

class CPanePainting : public CWindowSubclass {
public:
    // Paints the dialog's pane inside after each paint of hPane's own.
    void Install(HWND hPane, CCompose* pDialog);
    void Remove() { Unsubclass(); }

protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override;

private:
    CCompose* m_pDialog = nullptr;
};
