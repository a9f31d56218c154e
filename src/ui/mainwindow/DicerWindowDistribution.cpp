// DicerWindow: the Distribution command, for every roll the window makes.

#include "ui/mainwindow/DicerWindow.h"

#include "ui/probability/DistributionWindow.h"

void DicerWindow::OnDistribution(wxCommandEvent&)
{
    Count rolls = 0;
    BuildRoll(rolls, true);
    DistributionWindow::Open(this, rollInUse.Roll(), rolls);
}
