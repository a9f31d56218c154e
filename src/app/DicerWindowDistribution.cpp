// DicerWindow: the Distribution command, for every roll the window makes.

#include "DicerWindow.h"

#include "DistributionWindow.h"

void DicerWindow::OnDistribution(wxCommandEvent&)
{
    int32_t rolls = 0;
    BuildRoll(rolls, true);
    DistributionWindow::Open(this, roll, rolls);
}
