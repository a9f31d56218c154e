// DicerWindow: the typed roll box. A roll the fields can show is put into
// them; any other typed roll ("1d8+2d6+3", "6d10>=7") becomes the roll in use
// under the roll label, with the fields greyed, until a field changes. Either
// way Enter rolls it, as many times as its "N of" says (once without one).

#include "ui/mainwindow/DicerWindow.h"

#include "support/CommandRefused.h"

#include <wx/msgdlg.h>
#include <wx/textctrl.h>

void DicerWindow::OnTypedRoll(wxCommandEvent&)
{
    try
    {
        rollInUse.Type(typedBox->GetValue());
    }
    catch (const CommandRefused& refused)
    {
        // The text stays in the box as typed, for correcting.
        wxMessageBox(wxString::FromUTF8(refused.what()), "Typed Roll", wxOK | wxICON_WARNING, this);
        return;
    }
    ShowFields();
    RollIntoResults(rollInUse.Roll(), rollInUse.Rolls());
}
