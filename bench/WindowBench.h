#pragma once

// The program's start-up and shutdown around Google Benchmark, for
// benchmarks of whole commands in the real main window. Include it in one
// source file of a benchmark program, which then has no main of its own.
// Run under a display (bench/run.sh uses a virtual one).

#include "ui/mainwindow/DicerApp.h"
#include "ui/mainwindow/DicerWindow.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/listbox.h>

class BenchApp : public DicerApp
{
public:
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }
};

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

// The main window the benchmarks work in, started in an empty directory.
inline DicerWindow* window = nullptr;

// Picks a dice type in the main window's list, as a click does.
inline void ChooseType(const char* type)
{
    wxListBox* types = wxDynamicCast(window->FindWindow(DicerWindow::ID_SIDES), wxListBox);
    types->SetStringSelection(type);
    wxCommandEvent choose(wxEVT_LISTBOX, DicerWindow::ID_SIDES);
    choose.SetInt(types->GetSelection());
    window->ProcessWindowEvent(choose);
}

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
    wxYield();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    window->Destroy();
    wxTheApp->ProcessIdle();
    static_cast<DicerApp*>(wxTheApp)->Finish();
    wxEntryCleanup();
    return 0;
}
