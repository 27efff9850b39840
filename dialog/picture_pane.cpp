#include "dialog/lookup_dialog.h"

void CCompose::OnPaint()
{
    CDialog::OnPaint();
}
