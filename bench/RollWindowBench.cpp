// The whole Roll command in the real main window: reading the controls,
// rolling, building the lines and showing them, painted on screen.
// Run under a display (bench/run.sh uses a virtual one).

#include "WindowBench.h"

#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace
{
// Dice = range(0), rolls = range(1); `type` names the dice type.
void WholeRollCommand(benchmark::State& state, const char* type)
{
    ChooseType(type);
    wxDynamicCast(window->FindWindow(DicerWindow::ID_DICE), wxSpinCtrl)->SetValue(static_cast<int>(state.range(0)));
    wxDynamicCast(window->FindWindow(DicerWindow::ID_ROLLS), wxTextCtrl)
        ->ChangeValue(wxString::Format("%ld", long(state.range(1))));
    for (auto _ : state)
    {
        wxCommandEvent roll(wxEVT_BUTTON, DicerWindow::ID_ROLL);
        window->ProcessWindowEvent(roll);
        window->Update(); // paint the visible rows
        wxYield();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
} // namespace

BENCHMARK_CAPTURE(WholeRollCommand, d6, "6")->Args({100, 10000})->Args({1000, 1000})->Unit(benchmark::kMillisecond);
// The largest command the window asks for; it runs long enough to show its
// progress dialog.
BENCHMARK_CAPTURE(WholeRollCommand, d6, "6")->Args({10000, 10000})->Iterations(1)->Unit(benchmark::kMillisecond);
// Custom dice keep their rolling order, so their lines are long (about three
// characters a die): the case a list that laid out every line would choke on.
BENCHMARK_CAPTURE(WholeRollCommand, Fudge, "Fudge")->Args({1000, 1000})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeRollCommand, Fudge, "Fudge")->Args({10000, 10000})->Iterations(1)->Unit(benchmark::kMillisecond);
