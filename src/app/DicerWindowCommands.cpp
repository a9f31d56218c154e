// DicerWindow: commands that open other windows.

#include "DicerWindow.h"

#include "AboutDialog.h"

void DicerWindow::OnAbout(wxCommandEvent&)
{
    AboutDialog dialog(this);
    dialog.ShowModal();
}
