// DicerWindow: the commands that open QuickRoll windows.

#include "ui/mainwindow/DicerWindow.h"

#include "ui/quickroll/QuickRollWindow.h"

// A new QuickRoll window holding the roll in use, typed or not (its number
// of rolls is not used); it has no parent and outlives this window.
void DicerWindow::OnNewQuickRoll(wxCommandEvent&)
{
    Count rolls = 0;
    BuildRoll(rolls, true);
    QuickRollWindow* quickRoll = new QuickRollWindow(rollInUse.Roll(), wxDefaultPosition, wxDefaultSize);
    quickRoll->Show();
}

void DicerWindow::OnOpenQuickRoll(wxCommandEvent&)
{
    OpenQuickRollFile(this);
}
