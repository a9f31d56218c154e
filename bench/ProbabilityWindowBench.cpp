// The whole Probability command in the real main window, from the click to
// the window on screen with its list painted, and then scrolled to the end
// of its last line and painted again: what the user waits for before the
// table can be read anywhere. The window of 10000d6 lists 50,001 lines of up
// to 15,582 characters (680 MB of text, never all made).

#include "WindowBench.h"

#include "ui/probability/ProbabilityWindow.h"
#include "ui/widgets/VirtualTextList.h"

#include <wx/spinctrl.h>

namespace
{
ProbabilityWindow* NewestProbabilityWindow()
{
    ProbabilityWindow* newest = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
        if (ProbabilityWindow* probability = dynamic_cast<ProbabilityWindow*>(top))
            newest = probability;
    return newest;
}

// Lets the toolkit run until the window is on screen, then paints what is due.
void ShowAndPaint(wxWindow& shown)
{
    while (!shown.IsShownOnScreen())
        wxYield();
    shown.Update();
    wxYield();
}

// Dice = range(0), of six sides.
void ProbabilityCommand(benchmark::State& state)
{
    ChooseType("6");
    wxDynamicCast(window->FindWindow(DicerWindow::ID_DICE), wxSpinCtrl)->SetValue(static_cast<int>(state.range(0)));
    long lines = 0;
    for (auto _ : state)
    {
        wxCommandEvent probability(wxEVT_BUTTON, DicerWindow::ID_PROBABILITY);
        window->ProcessWindowEvent(probability);
        ProbabilityWindow* shown = NewestProbabilityWindow();
        if (!shown)
        {
            state.SkipWithError("no window");
            return;
        }
        ShowAndPaint(*shown);

        VirtualTextList& list = *shown->distributionList;
        lines = list.GetItemCount();
        list.ShowLine(lines - 1);
        ShowAndPaint(*shown);

        state.PauseTiming();
        wxRect last;
        if (!list.GetRowRect(lines - 1, last) || last.GetBottom() < 0)
            state.SkipWithError("not scrolled to the end");
        shown->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines);
}
} // namespace

BENCHMARK(ProbabilityCommand)->Arg(2)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
