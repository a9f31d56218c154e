#include "ui/mainwindow/DicerApp.h"

#include "core/cli/CommandLine.h"

#include <cstdio>
#include <iostream>
#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(DicerApp);

int main(int argc, char** argv)
{
    // The command-line modes run before anything of the desktop program, and
    // on the toolkit's base library alone, so that they need no display: the
    // application object would open one.
    if (IsCommandLineMode(argc, argv))
    {
        const CommandLine commandLine = ReadCommandLine(argc, argv);
        wxApp::SetInitializerFunction(nullptr);
        wxInitializer initializer(argc, argv);
        if (!initializer.IsOk())
        {
            std::fputs("tessaro: the toolkit's base library could not be initialised.\n", stderr);
            return 1;
        }
        return RunCommandLine(commandLine, std::cout, std::cerr);
    }
    return wxEntry(argc, argv);
}
