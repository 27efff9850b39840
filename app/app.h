#pragma once
// The plug-in's entry: the application object and the one export.

#include <windows.h>

#include "framework/afx.h"
// The export's declaration: app.cpp's definition must match it.
// The plug-in defines the export, so it takes the header's prototype too.
#define LUMBEK_DECLARE_QUERY
#include "lumbek.h"

class ClumbekApp : public CWinApp {
    DECLARE_DYNAMIC(ClumbekApp)
public:
    ClumbekApp() = default;

    BOOL InitInstance() override;

    DECLARE_MESSAGE_MAP()
};
