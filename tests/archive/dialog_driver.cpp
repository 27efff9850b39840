/* Works the lookup dialog of another process as a person would, for hosts
 * that have no automation of their own (the archive's sample host):
 *
 *   dialog_driver.exe
 *
 * It waits up to 60 s for the dialog (a dialog window with the template's
 * caption, res/resource.h), presses its "查询" button (the dialog then
 * reports the lookup to its host with message 1257), waits a second, and
 * closes it with WM_CLOSE, as the close box does. Exit 0 once it has done
 * both, 1 when no dialog came. */
#include <stdio.h>
#include <windows.h>

#include "res/resource.h"

int main(void)
{
    HWND dialog = NULL;
    int waited;
    for (waited = 0; waited < 600 && dialog == NULL; ++waited) {
        dialog = FindWindowW(L"#32770", kDialogCaption);
        if (dialog == NULL || !IsWindowVisible(dialog)) {
            dialog = NULL;
            Sleep(100);
        }
    }
    if (dialog == NULL) {
        fprintf(stderr, "dialog_driver: no dialog within 60 s\n");
        return 1;
    }
    printf("dialog_driver: the dialog is open\n");
    fflush(stdout);
    Sleep(500);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(dialog, IDOK));
    Sleep(1000);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    printf("dialog_driver: pressed the button, then closed the dialog\n");
    return 0;
}
