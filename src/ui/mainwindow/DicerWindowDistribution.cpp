// DicerWindow: the Distribution command, for every roll the window makes.

#include "ui/mainwindow/DicerWindow.h"

#include "ui/probability/DistributionWindow.h"

void DicerWindow::OnDistribution(wxCommandEvent&)
{
    if (typedActive)
    {
        DistributionWindow::Open(this, typedRoll, typedRolls);
        return;
    }
    Count rolls = 0;
    BuildRoll(rolls, true);
    DistributionWindow::Open(this, roll, rolls);
}
