#include "ui/mainwindow/DicerApp.h"

#include <wx/init.h>

wxIMPLEMENT_APP_NO_MAIN(DicerApp);

// The window program, started by the program "tessaro" (main.cpp) with the
// arguments it was given when they ask for no command-line mode.
int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}
