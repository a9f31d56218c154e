#include "ui/mainwindow/DicerApp.h"

#include "core/cli/DistributionCommand.h"

#include <cstdio>
#include <iostream>
#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(DicerApp);

int main(int argc, char** argv)
{
    // The command-line mode runs before anything of the desktop program, and
    // on the toolkit's base library alone, so that it needs no display: the
    // application object would open one.
    if (IsDistributionCommand(argc, argv))
    {
        wxApp::SetInitializerFunction(nullptr);
        wxInitializer initializer(argc, argv);
        if (!initializer.IsOk())
        {
            std::fputs("tessaro: the toolkit's base library could not be initialised.\n", stderr);
            return 1;
        }
        return RunDistributionCommand(argc, argv, std::cout, std::cerr);
    }
    const int status = wxEntry(argc, argv);
    // A start that handed its files to the program already running in this
    // folder ran no program of its own.
    return DicerApp::HandOffStatus() >= 0 ? DicerApp::HandOffStatus() : status;
}
