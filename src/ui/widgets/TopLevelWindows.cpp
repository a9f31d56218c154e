#include "ui/widgets/TopLevelWindows.h"

#include <wx/toplevel.h>

void DestroyOtherTopLevelWindows(const wxWindow* keep)
{
    // A copy: destroying a window may change the list.
    wxWindowList others;
    for (wxWindow* window : wxTopLevelWindows)
        if (window != keep)
            others.push_back(window);
    for (wxWindow* window : others)
        window->Destroy();
}
