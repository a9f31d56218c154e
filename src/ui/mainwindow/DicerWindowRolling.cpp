// DicerWindow: turning the controls into a roll, keeping the label and the
// controls' states current, and the Roll command with its results.

#include "ui/mainwindow/DicerWindow.h"
#include "ui/widgets/VirtualTextList.h"

#include "ui/widgets/LongCommandProgress.h"
#include "ui/widgets/ResultsList.h"
#include "core/dice/RollBudget.h"
#include "core/mainwindow/RollFields.h"
#include "core/dice/RepeatPrefix.h"
#include "core/mainwindow/RollResults.h"
#include "support/Cancelled.h"
#include "core/dice/CustomDiceManager.h"
#include "ui/widgets/StaticTextDragSource.h"

#include <stdexcept>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>

void DicerWindow::BuildRoll(Count& rolls, bool transfer)
{
    if (transfer)
    {
        panel->TransferDataFromWindow();
        fields.diceCount = diceSpin->GetValue();
        // Greyed, the fields show an older roll: reading them changes nothing.
        if (rollInUse.FieldsInUse())
            rollInUse.ChangeFields(fields);
    }
    rolls = rollInUse.Rolls();
}

void DicerWindow::RefreshRoll(bool transfer)
{
    if (!handlersEnabled || !labelValidator)
        return;
    if (transfer)
    {
        panel->TransferDataFromWindow();
        fields.diceCount = diceSpin->GetValue();
    }
    // A field changed: the fields' roll is the one in use again.
    rollInUse.ChangeFields(fields);
    ShowRollInUse();
}

void DicerWindow::RefreshRollAfterDiceChange()
{
    if (!labelValidator)
        return;
    panel->TransferDataFromWindow();
    fields.diceCount = diceSpin->GetValue();
    rollInUse.ChangeDice(fields);
    ShowRollInUse();
}

void DicerWindow::ShowRollInUse()
{
    rollLabel = rollInUse.Label();
    // The list's highlight stays only on the saved roll that is in use.
    if (!rollInUse.ShowsSavedChoice() && !saveBoxBusy && saveBox->GetSelection() != wxNOT_FOUND)
        saveBox->SetSelection(wxNOT_FOUND);
    labelValidator->TransferToWindow();

    const DiceRoll& roll = rollInUse.FieldsRoll();
    const bool inUse = rollInUse.FieldsInUse();
    // A rebuild may turn the roll into another kind (a die changed or went
    // away under its name), or a typed roll may take the fields out of use:
    // then every control follows, as after a change of dice type.
    if (RollKindOf(roll) != shownKind || inUse != shownInUse)
    {
        UpdateControlStates();
    }
    else
    {
        EnableControl(ID_DROP_CHECK, inUse && TakesDropClause(roll));
        EnableControl(ID_PROBABILITY, inUse && HasProbability(roll));
        GetMenuBar()->Enable(ID_PROBABILITY, inUse && HasProbability(roll));
    }
    rollLabelCtrl->Refresh();
    if (typedBox)
        typedBox->ChangeValue(rollInUse.TypedText());
}

DicerWindow::RollKind DicerWindow::RollKindOf(const DiceRoll& roll)
{
    if (roll.IsTextRoll())
        return RollKind::Text;
    return TakesDropClause(roll) ? RollKind::Ordinary : RollKind::CustomNumeric;
}

// Called after the dice type changes. For an ordinary roll the drop controls
// and "Reversed" are enabled even while their boxes are unchecked, as the
// window has always done; a custom die takes no drop clause, so its drop
// controls are all off, and a text roll has no use for any number control.
// While a typed roll the fields cannot show is in use, the fields are greyed
// (Rolls aside, which is its count) and no dice type is chosen: choosing one,
// or a saved roll, or typing a roll the fields can show, brings them back.
void DicerWindow::UpdateControlStates()
{
    const DiceRoll& roll = rollInUse.FieldsRoll();
    shownKind = RollKindOf(roll);
    shownInUse = rollInUse.FieldsInUse();
    const bool textRoll = shownKind == RollKind::Text;
    const bool dropClause = shownKind == RollKind::Ordinary;
    if (shownInUse && !dropClause)
        UncheckBox(ID_DROP_CHECK, fields.dropEnabled);
    const bool textInUse = shownInUse ? textRoll : rollInUse.Roll().IsTextRoll();
    if (textInUse)
    {
        UncheckBox(ID_SORT, sortResults);
        UncheckBox(ID_REVERSED, sortReversed);
    }

    for (int id : {ID_DICE, ID_MODIFIER})
        EnableControl(id, shownInUse && !textRoll);
    for (int id : {ID_SORT, ID_REVERSED})
        EnableControl(id, !textInUse);
    EnableControl(ID_ADD, !(shownInUse && textRoll));
    for (int id : {ID_DROP_CHECK, ID_DROP_COUNT, ID_DROP_LOW, ID_DROP_HIGH})
        EnableControl(id, shownInUse && dropClause);
    if (!shownInUse)
        sidesBox->SetSelection(wxNOT_FOUND);
    else if (sidesBox->GetSelection() == wxNOT_FOUND)
        SelectDiceType();

    EnableControl(ID_PROBABILITY, shownInUse && HasProbability(roll));
    GetMenuBar()->Enable(ID_PROBABILITY, shownInUse && HasProbability(roll));
    const bool haveType = sidesBox->GetSelection() != wxNOT_FOUND;
    GetMenuBar()->Enable(ID_EDIT_CUSTOM, haveType);
    GetMenuBar()->Enable(ID_DELETE_CUSTOM, haveType);
}

void DicerWindow::OnDice(wxCommandEvent&)
{
    wxLogVerbose("DicerWindow::OnDice");
    RefreshRoll(true);
}

void DicerWindow::OnDiceSpin(wxSpinEvent&)
{
    wxLogVerbose("DicerWindow::OnDiceSpin");
    RefreshRoll(true);
}

void DicerWindow::OnMod(wxCommandEvent&)
{
    wxLogVerbose("DicerWindow::OnMod");
    RefreshRoll(true);
}

// Rolls is the count of the roll in use, typed or not.
void DicerWindow::OnRolls(wxCommandEvent&)
{
    wxLogVerbose("DicerWindow::OnRolls");
    if (!handlersEnabled || !labelValidator)
        return;
    if (rollInUse.FieldsInUse())
    {
        RefreshRoll(true);
        return;
    }
    panel->TransferDataFromWindow();
    rollInUse.ChangeRolls(fields.rollsText);
    ShowRollInUse();
}

void DicerWindow::OnDropChange(wxCommandEvent&)
{
    wxLogVerbose("DicerWindow::OnDropChange");
    RefreshRoll(true);
}

void DicerWindow::OnDropCheck(wxCommandEvent& event)
{
    for (int id : {ID_DROP_COUNT, ID_DROP_LOW, ID_DROP_HIGH})
        EnableControl(id, event.IsChecked());
    RefreshRoll(true);
}

void DicerWindow::OnSort(wxCommandEvent& event)
{
    EnableControl(ID_REVERSED, event.IsChecked());
    ResortResults();
}

void DicerWindow::OnReversed(wxCommandEvent&)
{
    ResortResults();
}

// The selected line goes into the text below the label, where a long line
// can be read whole.
void DicerWindow::OnResultSel(wxCommandEvent& event)
{
    if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(panel->FindWindow(ID_RESULT_TEXT)))
        text->ChangeValue(resultsBox->GetLine(static_cast<size_t>(event.GetInt())));
}

void DicerWindow::OnRoll(wxCommandEvent&)
{
    Count rolls = 0;
    BuildRoll(rolls, true);
    RollIntoResults(rollInUse.Roll(), rolls);
}

void DicerWindow::RollIntoResults(const RollExpression& expression, Count rolls)
{
    wxBusyCursor busy;
    resultsBox->Clear();
    if (rolls == 0)
        return;

    // A roll beyond the budget throws past here, and the application shows
    // its message.
    RollResults::Output out;
    try
    {
        // Gone before any message box below.
        LongCommandProgress progress(this, "Rolling", "Rolling " + rollLabel + "...");
        RollResults::Roll(expression, rolls, sortResults, sortReversed, out,
                          [&progress](double done) { return progress.Update(done); });
    }
    catch (const RollResults::BufferFailed& failure)
    {
        wxMessageBox(failure.what(), "Memory Error", wxOK | wxICON_ERROR, this);
        return;
    }
    catch (const Cancelled&)
    {
        return; // the user said so: no results and no message
    }

    resultsBox->SetLines(std::move(out.lines));
    if (wxTextCtrl* text = dynamic_cast<wxTextCtrl*>(panel->FindWindow(ID_RESULT_TEXT)))
        text->ChangeValue(wxString());
    if (wxTextCtrl* sum = dynamic_cast<wxTextCtrl*>(panel->FindWindow(ID_SUM)))
        sum->ChangeValue(wxString::Format("%lld", static_cast<long long>(out.sum)));
}

void DicerWindow::ResortResults()
{
    wxBusyCursor busy;
    Count rolls = 0;
    BuildRoll(rolls, true);
    if (!sortResults)
        return;
    std::vector<std::string> lines = resultsBox->TakeLines();
    RollResults::Resort(lines, sortReversed);
    resultsBox->SetLines(std::move(lines));
}
