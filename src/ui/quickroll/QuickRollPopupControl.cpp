#include "ui/quickroll/QuickRollPopupControl.h"

#include <wx/window.h>

void ShowQuickRollMenu(wxWindow* control, wxMenu* menu, const wxPoint& at)
{
    if (!menu)
        return;
    // The choice is sent after the menu has closed: a command rebuilds the
    // menu, which must not happen while the toolkit is still inside it.
    const int id = control->GetPopupMenuSelectionFromUser(*menu, at);
    if (id == wxID_NONE)
        return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(control);
    control->ProcessWindowEvent(command);
}
