// DicerWindow: commands that open other windows.

#include "ui/mainwindow/DicerWindow.h"

#include "ui/mainwindow/AboutDialog.h"

void DicerWindow::OnAbout(wxCommandEvent&)
{
    AboutDialog dialog(this);
    dialog.ShowModal();
}
