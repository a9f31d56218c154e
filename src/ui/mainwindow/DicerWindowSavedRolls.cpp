// DicerWindow: the saved-rolls list with its "rolls" file, and the
// dice-type list.

#include "ui/mainwindow/DicerWindow.h"

#include "core/mainwindow/SavedRolls.h"
#include "core/mainwindow/SavedRollsFile.h"
#include "ui/widgets/VirtualTextList.h"
#include "core/dice/CustomDiceManager.h"

#include <vector>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/valgen.h>

namespace
{
wxString SavedRollsPath()
{
    return wxGetCwd() + "/rolls";
}
} // namespace

void DicerWindow::LoadSavedRolls()
{
    savedRolls->Set(SavedRollsFile::Read(SavedRollsPath()));
    saveBox->LinesChanged();
}

void DicerWindow::SaveSavedRolls()
{
    SavedRollsFile::Write(SavedRollsPath(), savedRolls->Entries());
}

void DicerWindow::OnAdd(wxCommandEvent&)
{
    labelValidator->TransferFromWindow();
    saveBoxBusy = true;
    const size_t added = savedRolls->Add(rollLabel);
    saveBox->LinesChanged();
    saveBox->SetSelection(static_cast<long>(added));
    saveBoxBusy = false;
}

void DicerWindow::OnRemove(wxCommandEvent&)
{
    const long selected = saveBox->GetSelection();
    if (selected < 0)
        return;
    saveBoxBusy = true;
    savedRolls->Remove(static_cast<size_t>(selected));
    saveBox->LinesChanged();
    saveBox->SetSelection(-1);
    saveBoxBusy = false;
}

// Puts a saved roll back into the controls.
void DicerWindow::OnSaveBoxSel(wxCommandEvent& event)
{
    wxLogVerbose("DicerWindow::OnSaveBoxSel ( selection = %s )", event.IsSelection() ? "true" : "false");
    const long selected = saveBox->GetSelection();
    if (saveBoxBusy || selected < 0)
        return;

    const wxString entry = savedRolls->GetLine(static_cast<size_t>(selected));
    if (RestoreTypedRoll(entry))
        return;
    // An entry that is no roll leaves everything as it was.
    if (!fields.Restore(entry))
        return;
    ShowFields();
}

void DicerWindow::ShowFields()
{
    // The fields are written into the controls without rebuilding the roll
    // at every control; it is rebuilt once, from the fields, below.
    handlersEnabled = false;
    diceSpin->SetValue(fields.diceCount);
    if (!panel->TransferDataToWindow())
        wxLogWarning("TransferDataToWindow failed");

    handlersEnabled = true;
    savedLabel.clear();
    RefreshRoll(false);
    RefreshDiceTypes();
    savedLabel = rollLabel;
}

void DicerWindow::RefreshDiceTypes()
{
    sidesBox->Clear();
    wxArrayString names;
    CustomDiceManager::Get().GetLongNames(names, true);
    if (!names.empty())
        sidesBox->Append(names);
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (names[i].IsSameAs(fields.sidesText, false))
        {
            sidesBox->SetSelection(static_cast<int>(i));
            break;
        }
    }
    UpdateControlStates();
}

void DicerWindow::OnSidesBoxSel(wxCommandEvent&)
{
    wxLogVerbose("DicerWindow::OnSidesBoxSel");
    if (!constructed || !handlersEnabled)
        return;
    fields.sidesText = sidesBox->GetStringSelection();
    // A Fudge roll is normally four dice.
    if (fields.sidesText.IsSameAs("Fudge", false))
    {
        fields.diceCount = 4;
        diceSpin->SetValue(4);
    }
    RefreshRoll(true); // which also brings the controls' states up to date
}
