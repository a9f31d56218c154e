#include "ui/mainwindow/DicerApp.h"

#include "core/cli/CommandLineFiles.h"
#include "core/probability/BigNumberMemory.h"

#include <cstdio>
#include <gdk/gdk.h>
#include <vector>
#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(DicerApp);

// The window program, started by the program "tessaro" (main.cpp) with the
// arguments it was given when they ask for no command-line mode.
int main(int argc, char** argv)
{
    RouteBigNumberMemory();
    // Without a display the toolkit would say so in its own words and end
    // with 255; this says what to do instead. Only the display is opened
    // here (the toolkit's own start-up, locale and all, comes later and
    // takes the same display); its options (--display) are taken out of the
    // arguments.
    if (!gdk_init_check(&argc, &argv))
    {
        std::fputs("tessaro: no display: the windows need one (DISPLAY is not set, or cannot be opened); use --roll "
                   "or --distribution without one\n",
                   stderr);
        return 1;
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
    const int status = wxEntry(argc, wide.data());
    // A start that handed its files to the program already running in this
    // folder ran no program of its own.
    return DicerApp::HandOffStatus() >= 0 ? DicerApp::HandOffStatus() : status;
}
