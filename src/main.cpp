#include "ui/mainwindow/DicerApp.h"

#include "core/cli/CommandLineFiles.h"
#include "core/cli/DistributionCommand.h"

#include <cstdio>
#include <iostream>
#include <vector>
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
    // The toolkit would drop, with a warning, an argument that does not read
    // in the locale's encoding: a file name in another encoding. The texts
    // are made here instead, keeping every byte.
    std::vector<wxString> texts;
    for (int i = 0; i < argc; ++i)
        texts.push_back(ArgumentText(argv[i]));
    std::vector<wchar_t*> wide;
    for (wxString& text : texts)
        wide.push_back(const_cast<wchar_t*>(text.wc_str()));
    wide.push_back(nullptr);
    return wxEntry(argc, wide.data());
}
