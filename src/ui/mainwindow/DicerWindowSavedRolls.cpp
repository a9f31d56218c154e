// DicerWindow: the saved-rolls list with its "rolls" file, and the
// dice-type list.

#include "ui/mainwindow/DicerWindow.h"

#include "core/mainwindow/SavedRolls.h"
#include "core/mainwindow/SavedRollsFile.h"
#include "ui/widgets/VirtualTextList.h"
#include "core/text/LineFile.h"
#include "core/text/SafeFile.h"
#include "core/dice/CustomDiceManager.h"
#include "support/CommandRefused.h"
#include "ui/widgets/ErrorReport.h"

#include <algorithm>
#include <vector>
#include <wx/filefn.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>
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
    wxBusyCursor busy;
    try
    {
        savedRolls->Set(SavedRollsFile::Read(SavedRollsPath()));
    }
    catch (const FileTooLarge& refused)
    {
        // Said once the window is up; the file is kept, never written over.
        setAsideSavedRolls = true;
        const wxString message = wxString::FromUTF8(refused.what());
        CallAfter([this, message] { wxMessageBox(message, "Error", wxOK | wxICON_ERROR, this); });
    }
    saveBox->LinesChanged();
}

void DicerWindow::SaveSavedRolls(bool evenEmpty)
{
    const std::vector<wxString>& entries = savedRolls->Entries();
    if (entries.empty() && !evenEmpty)
        return;
    const wxString path = SavedRollsPath();
    if (setAsideSavedRolls)
    {
        if (wxFileExists(path) && !wxRenameFile(path, UnreadableFileName(path), false))
            return;
        setAsideSavedRolls = false;
    }
    SavedRollsFile::Write(path, entries, evenEmpty);
}

// Add and Remove write "rolls" at once, not only when the window closes: a
// crash or a logout loses none of the saved rolls.
void DicerWindow::OnAdd(wxCommandEvent&)
{
    labelValidator->TransferFromWindow();
    saveBoxBusy = true;
    // A typed roll is kept as typed; the fields' roll of no dice keeps its
    // dice's sides so that it reads back.
    const size_t added = savedRolls->Add(rollInUse.SavedEntry());
    saveBox->LinesChanged();
    saveBox->SetSelection(static_cast<long>(added));
    saveBoxBusy = false;
    // The highlight is on the roll in use.
    chosenSaved = static_cast<long>(added);
    rollInUse.KeepSavedChoice(true);
    SaveSavedRolls();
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
    chosenSaved = wxNOT_FOUND;
    rollInUse.KeepSavedChoice(false);
    SaveSavedRolls(true);
}

// Puts a saved roll in use, typed or not, as the typed roll box does; the
// list keeps its highlight on it. An entry that no longer reads whole (a die
// it names was deleted) is refused with a message, and the roll in use, the
// highlight, the entry and "rolls" stay as they were.
void DicerWindow::OnSaveBoxSel(wxCommandEvent& event)
{
    wxLogVerbose("DicerWindow::OnSaveBoxSel ( selection = %s )", event.IsSelection() ? "true" : "false");
    const long selected = saveBox->GetSelection();
    if (saveBoxBusy || selected < 0)
        return;

    try
    {
        rollInUse.Choose(savedRolls->GetLine(static_cast<size_t>(selected)));
    }
    catch (const CommandRefused&)
    {
        saveBoxBusy = true;
        saveBox->SetSelection(rollInUse.ShowsSavedChoice() ? chosenSaved : wxNOT_FOUND);
        saveBoxBusy = false;
        ReportCurrentError(this);
        return;
    }
    chosenSaved = selected;
    ShowFields();
}

void DicerWindow::ShowFields()
{
    // The fields are written into the controls without rebuilding the roll
    // at every control; the roll in use is shown once, below.
    fields = rollInUse.Fields();
    handlersEnabled = false;
    // The spin control holds its own range; a count beyond it shows as its end.
    diceSpin->SetValue(static_cast<int>(std::clamp<Count>(fields.diceCount, diceSpin->GetMin(), diceSpin->GetMax())));
    if (!panel->TransferDataToWindow())
        wxLogWarning("TransferDataToWindow failed");
    handlersEnabled = true;
    ShowRollInUse();
    RefreshDiceTypes();
}

void DicerWindow::RefreshDiceTypes()
{
    sidesBox->Clear();
    wxArrayString names;
    CustomDiceManager::Get().GetLongNames(names, true);
    if (!names.empty())
        sidesBox->Append(names);
    SelectDiceType();
    UpdateControlStates();
}

void DicerWindow::SelectDiceType()
{
    const int found = sidesBox->FindString(fields.sidesText);
    sidesBox->SetSelection(found);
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
    RefreshRoll(true);
    // Also when the kind of roll stays the same: the choice itself decides
    // whether Edit and Delete Custom Dice have a die to act on.
    UpdateControlStates();
}
