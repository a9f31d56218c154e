// DicerWindow: the Probability command, which opens a window listing how
// likely each total of the roll the window shows is.

#include "ui/mainwindow/DicerWindow.h"

#include "ui/widgets/LongCommandProgress.h"
#include "ui/probability/ProbabilityWindow.h"
#include "core/probability/DistributionWork.h"
#include "core/probability/ProbabilityDistribution.h"
#include "support/Cancelled.h"

#include <new>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace
{
// The exact table takes at most a second or two (the largest that fits in
// memory, such as 10000d30); 10000d6 takes a twentieth of one. A dialog is
// worth its flash only for work that lasts a second or more: the busy cursor
// tells of the rest. After a quarter of a second the work done tells how long
// the whole takes.
const LongCommandProgress::Style kProgressStyle{
    1000000, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_REMAINING_TIME, 250, 1000};
} // namespace

void DicerWindow::OnProbability(wxCommandEvent&)
{
    ShowProbability();
}

// Only the fields' ordinary dice have a distribution here: custom dice,
// fixed texts, constants and typed rolls end the command before anything is
// shown, without a word (Distribution takes them all). The roll text leaves
// out the drop clause and the number of rolls, which the distribution does
// not show.
bool DicerWindow::ShowProbability()
{
    Count rolls = 0;
    BuildRoll(rolls, true);
    const DiceRoll& roll = rollInUse.FieldsRoll();
    if (!rollInUse.FieldsInUse() || roll.count <= 0 || roll.sides <= 0)
        return false;

    const wxString rollText = ProbabilityRollText(roll.count, roll.sides, roll.modifier);
    // A table beyond the memory limit is refused as such below; one that fits
    // may still have more totals than the window lists.
    const int64_t totals = int64_t(roll.count) * (roll.sides - 1) + 1;
    if (totals > ProbabilityWindow::kMaxLines && ProbabilityDistribution::Fits(roll.count, roll.sides))
    {
        wxMessageBox(wxString::Format("The probability of %s has too many totals to list: %lld, more than the %lld "
                                      "one window lists. Try fewer dice, or dice with fewer sides.",
                                      rollText, static_cast<long long>(totals),
                                      static_cast<long long>(ProbabilityWindow::kMaxLines)),
                     "Memory Error", wxOK | wxICON_ERROR, this);
        return true;
    }
    // The busy cursor and the progress dialog end before any message box.
    try
    {
        wxBusyCursor busy;
        std::unique_ptr<ProbabilityDistribution> distribution;
        {
            LongCommandProgress progress(this, "Calculating probability...",
                                         "Calculating the probability of " + rollText, kProgressStyle);
            distribution = ProbabilityDistribution::Compute(roll.count, roll.sides, roll.modifier,
                                                            [&progress](double done) { return progress.Update(done); });
        }
        // Shown only once it is complete.
        ProbabilityWindow* window =
            new ProbabilityWindow(this, "Probability of " + rollText, wxPoint(100, 100), wxSize(450, 340));
        window->SetDistribution(std::move(distribution));
        window->Show();
        wxTheApp->SetTopWindow(window);
    }
    catch (const DistributionTooLarge&)
    {
        wxMessageBox("The probability of " + rollText +
                         " is too large to compute: its table would take more memory than the " +
                         wxFileName::GetHumanReadableSize(wxULongLong(ProbabilityDistribution::kMemoryLimit), "", 0,
                                                         wxSIZE_CONV_TRADITIONAL) +
                         " one table may have. Try fewer dice, or dice with fewer sides.",
                     "Memory Error", wxOK | wxICON_ERROR, this);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        wxMessageBox("There is not enough memory to compute the probability of " + rollText + ".", "Memory Error",
                     wxOK | wxICON_ERROR, this);
        return true;
    }
    catch (const Cancelled&)
    {
        // The user said so, and nothing is shown.
    }
    return true;
}
