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

// The learner's controls: the pane's menu commands, which its keys send
// too, and their texts (text and key, tab-separated).
#define IDM_PAUSE 5021
#define IDM_REPLAY 5022
#define IDM_NEXT_STROKE 5023
#define IDM_PREVIOUS_STROKE 5024
#define IDM_SPEED_SLOW 5025
#define IDM_SPEED_NORMAL 5026
#define IDM_SPEED_FAST 5027
#define IDM_RADICAL_COLOUR 5028
#define IDM_GRID_NONE 5029
#define IDM_GRID_TIAN 5030
#define IDM_GRID_MI 5031
// Not in the menu: Ctrl+G, the grid after the one shown.
#define IDM_NEXT_GRID 5032
#define IDS_PAUSE 5041
#define IDS_REPLAY 5042
#define IDS_NEXT_STROKE 5043
#define IDS_PREVIOUS_STROKE 5044
#define IDS_SPEED_SLOW 5045
#define IDS_SPEED_NORMAL 5046
#define IDS_SPEED_FAST 5047
#define IDS_RADICAL_COLOUR 5048
#define IDS_GRID_NONE 5049
#define IDS_GRID_TIAN 5050
#define IDS_GRID_MI 5051
// The pane's tooltip, and what its accessible name adds for strokes: the
// count (%u), and that they stand paused.
#define IDS_PANE_TIP 5052
#define IDS_PANE_STROKE_COUNT 5053
#define IDS_PANE_PAUSED 5054

// The dialog's caption (UTF-8: the resource compiler reads code page 65001).
// Drivers that work the dialog from outside find it by this text.
#define LUMBEK_DIALOG_CAPTION "Tarvo查询"

#ifndef RC_INVOKED
constexpr wchar_t kDialogCaption[] = L"" LUMBEK_DIALOG_CAPTION;
#endif
