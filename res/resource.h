#pragma once
// Identifiers shared by the resource script and the dialog. The picture
// library's are pictures/library_format.h.

#define IDD_COMPOSE 5000
#define IDC_DESCRIPTION 5001
#define IDC_CHAR 5002
#define IDC_PICTURE 5003

// The picture pane's accessible names; %s stands for the character.
#define IDS_PANE_PICTURE 5010
#define IDS_PANE_NO_PICTURE 5011
#define IDS_PANE_NOTHING 5012
#define IDS_PANE_STROKES 5014

// Copying the picture: the pane's menu command and its text.
#define IDM_COPY_PICTURE 5020
#define IDS_COPY_PICTURE 5013

// The dialog's caption (UTF-8: the resource compiler reads code page 65001).
// Drivers that work the dialog from outside find it by this text.
#define LUMBEK_DIALOG_CAPTION "Tarvo查询"

#ifndef RC_INVOKED
constexpr wchar_t kDialogCaption[] = L"" LUMBEK_DIALOG_CAPTION;
#endif
