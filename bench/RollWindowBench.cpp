// The whole Roll command in the real main window: reading the controls,
// rolling, building the lines and showing them, painted on screen.
// Run under a display (bench/run.sh uses a virtual one).

#include "app/DicerApp.h"
#include "app/DicerWindow.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace
{
class BenchApp : public DicerApp
{
public:
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }
};

DicerWindow* window = nullptr;

// Dice = range(0), rolls = range(1); `type` names the dice type.
void WholeRollCommand(benchmark::State& state)
{
    wxDynamicCast(window->FindWindow(ID_DICE), wxSpinCtrl)->SetValue(static_cast<int>(state.range(0)));
    wxDynamicCast(window->FindWindow(ID_ROLLS), wxTextCtrl)->ChangeValue(wxString::Format("%ld", long(state.range(1))));
    for (auto _ : state)
    {
        wxCommandEvent roll(wxEVT_BUTTON, ID_ROLL);
        window->ProcessWindowEvent(roll);
        window->Update(); // paint the visible rows
        wxYield();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
} // namespace

BENCHMARK(WholeRollCommand)->Args({100, 10000})->Args({1000, 1000})->Unit(benchmark::kMillisecond);

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxTheApp->CallOnInit();
    char cwd[] = "/tmp/tessaro-bench-XXXXXX";
    if (!mkdtemp(cwd) || !wxSetWorkingDirectory(cwd))
        return 1;
    window = static_cast<DicerApp*>(wxTheApp)->Start();
    // Six-sided dice, as the core benchmark rolls.
    wxDynamicCast(window->FindWindow(ID_SIDES), wxListBox)->SetStringSelection("6");
    wxCommandEvent choose(wxEVT_LISTBOX, ID_SIDES);
    choose.SetInt(1);
    window->ProcessWindowEvent(choose);
    wxYield();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    window->Destroy();
    wxTheApp->ProcessIdle();
    static_cast<DicerApp*>(wxTheApp)->Finish();
    wxEntryCleanup();
    return 0;
}
