#include "ui/mainwindow/DicerApp.h"

#include "core/cli/DistributionCommand.h"
#include "core/probability/BigNumberMemory.h"

#include <cstdio>
#include <iostream>
#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(DicerApp);

int main(int argc, char** argv)
{
    RouteBigNumberMemory();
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
    return wxEntry(argc, argv);
}
