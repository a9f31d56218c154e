// DicerWindow: the Custom menu's commands, which create, edit and delete
// custom dice through the editor and the registry, and restore the standard
// dice.

#include "ui/mainwindow/DicerWindow.h"
#include "ui/mainwindow/DicerApp.h"

#include "ui/editor/CustomDiceDialog.h"
#include "core/dice/CustomDiceManager.h"
#include "core/editor/DieDeletion.h"

#include <wx/listbox.h>
#include <wx/utils.h>
#include <wx/msgdlg.h>

// Each change of the dice is written at once, not only at exit: a crash, a
// logout or a power cut loses nothing the user kept with OK or Delete.
void DicerWindow::SaveCustomDice()
{
    wxBusyCursor busy;
    DicerApp::SaveCustomDice();
}

RefPtr<CustomDice> DicerWindow::ChosenRegisteredDie() const
{
    if (sidesBox->GetSelection() == wxNOT_FOUND)
        return RefPtr<CustomDice>();
    return CustomDiceManager::Get().FindByLongName(sidesBox->GetStringSelection());
}

void DicerWindow::OnCreateCustomDice(wxCommandEvent&)
{
    RefPtr<CustomDice> die(new CustomDice(wxString(), 0));
    CustomDiceDialog dialog(this, die, true);
    if (dialog.ShowModal() != wxID_OK)
        return;
    CustomDiceManager::Get().Add(die);
    SaveCustomDice();
    RefreshDiceTypes();
}

void DicerWindow::OnEditCustomDice(wxCommandEvent&)
{
    RefPtr<CustomDice> registered = ChosenRegisteredDie();
    if (!registered)
        return;
    RefPtr<CustomDice> copy = registered->Clone();
    CustomDiceDialog dialog(this, copy, false);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // The editor may have renamed the die the window is set to.
    if (fields.sidesText.IsSameAs(registered->GetLongName(), false))
        fields.sidesText = copy->GetLongName();
    // Assigned over the registered die, so every roll holding it sees the change.
    *registered = *copy;
    SaveCustomDice();
    RefreshDiceTypes();
    RefreshRollAfterDiceChange();
}

void DicerWindow::OnDeleteCustomDice(wxCommandEvent&)
{
    RefPtr<CustomDice> die = ChosenRegisteredDie();
    if (!die)
        return;
    const std::vector<DieDeletion::Dependent> dependents = DieDeletion::DiceRolling(*die);
    const int answer = wxMessageBox(DieDeletion::Question(*die, dependents), "Delete Custom Dice?",
                                    wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, nullptr);
    if (answer != wxYES)
        return;
    DieDeletion::LetGo(*die, dependents);
    CustomDiceManager& registry = CustomDiceManager::Get();
    registry.Remove(die->id);
    if (fields.sidesText.IsSameAs(die->GetLongName(), false))
    {
        wxArrayString names;
        registry.GetLongNames(names, true);
        fields.sidesText = names.empty() ? wxString("4") : names[0];
    }
    SaveCustomDice();
    RefreshDiceTypes();
    RefreshRollAfterDiceChange();
}

// Adds back the standard dice the user deleted; the others stay as they are.
void DicerWindow::OnRestoreStandardDice(wxCommandEvent&)
{
    if (CustomDiceManager::Get().RestoreStandardDice().empty())
        return;
    RefreshDiceTypes();
    RefreshRollAfterDiceChange();
    SaveCustomDice();
}
