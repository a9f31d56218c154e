// DicerWindow: turning the controls into a roll, keeping the label and the
// controls' states current, and the Roll command with its results.

#include "DicerWindow.h"

#include "ResultsList.h"
#include "core/RollLabel.h"
#include "core/RollResults.h"
#include "custom/CustomDiceManager.h"
#include "quickroll/StaticTextDragSource.h"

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

namespace
{
// A whole number within [low, high]; 0 for anything else.
long ReadInRange(const wxString& text, long low, long high)
{
    // ToLong fails on empty or non-numeric text; like out-of-range values, for example "20000"
    // against a high of 10000, that gives 0.
    long value = 0;
    if (!text.ToLong(&value) || value < low || value > high)
        return 0;
    return value;
}

// The controls that make no sense for a text roll.
const int kNumericRollControls[] = {DicerWindow::ID_DICE,       DicerWindow::ID_MODIFIER, DicerWindow::ID_DROP_CHECK,
                                    DicerWindow::ID_DROP_COUNT, DicerWindow::ID_DROP_LOW,  DicerWindow::ID_DROP_HIGH,
                                    DicerWindow::ID_SORT,       DicerWindow::ID_REVERSED,  DicerWindow::ID_ADD};
} // namespace

void DicerWindow::BuildRoll(int32_t& rolls, bool transfer)
{
    // With transfer, the panel's validators and the spin control are read first, so every line
    // below sees the controls' current values; without it, the members keep what was last
    // transferred.
    if (transfer)
    {
        panel->TransferDataFromWindow();
        diceCount = diceSpin->GetValue();
    }

    // A long name of a custom die wins over a number; the die's ApplyTo sets the roll first, and
    // the count, modifier and drop lines below then overwrite their parts of it.
    RefPtr<CustomDice> die = CustomDiceManager::Get().FindByLongName(sidesText);
    if (die)
    {
        die->ApplyTo(roll);
    }
    else
    {
        long sides = 0;
        // The range check keeps the cast below exact; text that is neither a custom die nor a
        // number, such as "d6", throws.
        if (!sidesText.ToLong(&sides) || sides < INT32_MIN || sides > INT32_MAX)
            throw std::runtime_error("Cannot find dice type");
        roll.sides = static_cast<int32_t>(sides);
    }

    // An out-of-range count of rolls becomes 0, which OnRoll takes as nothing to roll.
    rolls = ReadInRange(rollsText, 0, 10000);
    roll.modifier = ReadInRange(modText, -10000, 10000);
    roll.count = diceCount >= 0 && diceCount <= 10000 ? diceCount : 0;
    // A custom-die roll has no drop clause in its text, so it drops nothing
    // here either: the label and the roll must agree.
    long drop = 0;
    // For example, 4 dice with a drop of "5" drop nothing; so do equal low and high selections and
    // a negative side count, the custom-die case.
    if (!dropText.ToLong(&drop) || drop > roll.count || drop < 0 || !dropEnabled || dropLowSel == dropHighSel ||
        roll.sides < 0)
        drop = 0;
    roll.dropCount = static_cast<int32_t>(drop);
    // Set even when nothing is dropped, so the roll keeps the chosen side.
    roll.dropHigh = dropHighSel;
}

void DicerWindow::RefreshRoll(bool transfer)
{
    // Returns early until handlers are enabled and the label validator exists.
    if (!handlersEnabled || !labelValidator)
        return;
    int32_t rolls = 0;
    BuildRoll(rolls, transfer);

    // A text roll of a custom die is labelled with the die's long name, not the roll's own format.
    const wxString description =
        roll.IsTextRoll() && roll.customDie ? roll.customDie->GetLongName() : roll.Format();
    rollLabel = FormatRollLabel(rolls, description);
    // The controls no longer show the saved roll that was chosen.
    if (!savedLabel.empty() && savedLabel != rollLabel)
    {
        saveBox->SetSelection(wxNOT_FOUND);
        savedLabel.clear();
    }
    labelValidator->TransferToWindow();

    // A negative side count marks a custom die, the case BuildRoll also gives no drop.
    const bool numeric = roll.sides >= 0;
    EnableControl(ID_DROP_CHECK, numeric);
    EnableControl(ID_PROBABILITY, numeric);
    GetMenuBar()->Enable(ID_PROBABILITY, numeric);
    rollLabelCtrl->Refresh();
}

void DicerWindow::UpdateControlStates()
{
    const bool textRoll = roll.IsTextRoll();
    // Clearing the boxes goes before disabling them, so no stale drop or sort carries into the
    // text roll.
    if (textRoll)
        for (int id : {ID_DROP_CHECK, ID_SORT, ID_REVERSED})
            if (wxCheckBox* box = wxDynamicCast(panel->FindWindow(id), wxCheckBox))
                box->SetValue(false);
    for (int id : kNumericRollControls)
        EnableControl(id, !textRoll);
    // As in RefreshRoll: custom dice take no drop clause.
    EnableControl(ID_DROP_CHECK, roll.sides >= 0);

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

void DicerWindow::OnRolls(wxCommandEvent&)
{
    wxLogVerbose("DicerWindow::OnRolls");
    RefreshRoll(true);
}

void DicerWindow::OnDropChange(wxCommandEvent&)
{
    wxLogVerbose("DicerWindow::OnDropChange");
    RefreshRoll(true);
}

void DicerWindow::OnDropCheck(wxCommandEvent& event)
{
    const bool checked = event.IsChecked();
    for (int id : {ID_DROP_COUNT, ID_DROP_LOW, ID_DROP_HIGH})
        EnableControl(id, checked);
    RefreshRoll(true);
}

void DicerWindow::OnSort(wxCommandEvent& event)
{
    // Reversed order only means something while sorting is on.
    EnableControl(ID_REVERSED, event.IsChecked());
    ResortResults();
}

void DicerWindow::OnReversed(wxCommandEvent&)
{
    ResortResults();
}

// The selected line goes into the text below the label, where a long line
// can be read whole.
void DicerWindow::OnResultSel(wxListEvent& event)
{
    if (wxTextCtrl* text = wxDynamicCast(panel->FindWindow(ID_RESULT_TEXT), wxTextCtrl))
        text->ChangeValue(resultsBox->GetLine(static_cast<size_t>(event.GetIndex())));
}

void DicerWindow::OnRoll(wxCommandEvent&)
{
    wxBusyCursor busy;
    int32_t rolls = 0;
    BuildRoll(rolls, true);

    // Cleared before the early return, so zero rolls leave an empty list rather than old results.
    resultsBox->Clear();
    if (rolls == 0)
        return;

    RollResults::Output out;
    // On either memory failure the message is shown and the list stays empty.
    switch (RollResults::Roll(roll, rolls, sortResults, sortReversed, out))
    {
    case RollResults::Status::DiceBufferFailed:
        wxMessageBox("Couldn't allocate enough memory for dice buffer.", "Memory Error", wxOK | wxICON_ERROR, this);
        return;
    case RollResults::Status::RollBufferFailed:
        wxMessageBox("Couldn't allocate enough memory for roll buffer.", "Memory Error", wxOK | wxICON_ERROR, this);
        return;
    case RollResults::Status::Ok:
        break;
    }

    resultsBox->SetLines(std::move(out.lines));
    // The old selection's text no longer matches the new lines.
    if (wxTextCtrl* text = wxDynamicCast(panel->FindWindow(ID_RESULT_TEXT), wxTextCtrl))
        text->ChangeValue(wxString());
    if (wxTextCtrl* sum = wxDynamicCast(panel->FindWindow(ID_SUM), wxTextCtrl))
        sum->ChangeValue(wxString::Format("%lld", static_cast<long long>(out.sum)));
}

void DicerWindow::ResortResults()
{
    wxBusyCursor busy;
    int32_t rolls = 0;
    // The transfer brings sortResults and sortReversed up to date before they are read; with
    // sorting off the lines stay in their current order.
    BuildRoll(rolls, true);
    if (!sortResults)
        return;
    // Taking the lines moves them out and back without copying them.
    std::vector<std::string> lines = resultsBox->TakeLines();
    RollResults::Resort(lines, sortReversed);
    resultsBox->SetLines(std::move(lines));
}
