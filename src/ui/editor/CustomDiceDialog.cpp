// CustomDiceDialog: moving the die into the controls and back, and the
// handlers. The rules are CustomDiceEditing's.

#include "ui/editor/CustomDiceDialog.h"

#include "ui/widgets/ErrorReport.h"
#include "ui/widgets/TextFilters.h"
#include "core/dice/DiceRoll.h"
#include "core/editor/CustomDiceEditing.h"
#include "core/text/StorableText.h"

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <utility>

namespace Editing = CustomDiceEditing;

namespace
{
template <class T>
T& Control(const wxWindow& dialog, int id)
{
    return *static_cast<T*>(dialog.FindWindow(id));
}
} // namespace

void CustomDiceDialog::LoadFromDie()
{
    updating = true;
    longNameField = die->GetLongName();
    nameField = die->GetName();
    const DiceRoll* baseRoll = die->GetBaseRoll();
    // A base roll the file named a missing die in is shown as the file has it.
    if (baseRoll)
        baseField = baseRoll->Format();
    else if (!die->GetUnreadBaseRoll().empty())
        baseField = die->GetUnreadBaseRoll();
    else
        baseField = wxString::Format("%u", unsigned(die->baseProb));
    modifierField = wxString::Format("%ld", long(die->modifier));
    textTableFlag = die->textTable;
    ShowDieType();
    TransferDataToWindow();
    updating = false;
}

// The controls that depend on the die type: the modifier plays no part in
// text rolls, and a table's value is a text.
void CustomDiceDialog::ShowDieType()
{
    FindWindow(ID_MODIFIER)->Enable(!textTableFlag);
    SetFieldFilter(*FindWindow(ID_VALUE), textTableFlag ? FieldFilter::Ascii : FieldFilter::Numeric);
    // The toolkit cannot uncheck a radio button by itself; checking its
    // partner does it.
    if (!textTableFlag)
        Control<wxRadioButton>(*this, ID_NUMERIC).SetValue(true);
}

void CustomDiceDialog::RefreshSlotList()
{
    const int selected = slotList->GetSelection();
    slotList->Clear();
    slotList->Append(Editing::SlotLines(*die));
    if (selected != wxNOT_FOUND && unsigned(selected) < slotList->GetCount())
        slotList->SetSelection(selected);
}

void CustomDiceDialog::RefreshNestedChoices()
{
    wxChoice& choice = Control<wxChoice>(*this, ID_NESTED);
    const wxString shown = choice.GetStringSelection();
    choice.Clear();
    choice.Append(Editing::NestedChoices(*die, SelectedSlot()));
    // A slot's nested die shows under its name as it is now: the edited die
    // itself may just have been renamed.
    const int selected = SelectedSlot();
    const CustomDice* nested =
        Editing::IsSlot(*die, selected) && die->slots[selected].hasNested ? die->slots[selected].nested : nullptr;
    const int index = choice.FindString(nested ? nested->GetLongName() : shown, true);
    if (index != wxNOT_FOUND)
        choice.SetSelection(index);
}

void CustomDiceDialog::ShowSelectedSlot()
{
    updating = true;
    const int selected = SelectedSlot();
    const bool valid = Editing::IsSlot(*die, selected);
    for (int id : {ID_CHANCE, ID_VALUE, ID_NESTED, ID_REMOVE, ID_TEST_ONE})
        FindWindow(id)->Enable(valid);
    FindWindow(ID_MOVE_UP)->Enable(valid && selected > 0);
    FindWindow(ID_MOVE_DOWN)->Enable(valid && size_t(selected) + 1 < die->slots.size());

    chanceField.clear();
    valueField.clear();
    nestedField.clear();
    if (valid)
    {
        const CustomDiceSlot& slot = die->slots[selected];
        chanceField = wxString::Format("%u", unsigned(slot.chance));
        valueField = die->textTable ? slot.text : wxString::Format("%ld", long(slot.value));
        if (slot.hasNested && slot.nested)
            nestedField = slot.nested->GetLongName();
    }
    // The choice offers the newly selected slot's nested die even when the
    // registry no longer lists it.
    RefreshNestedChoices();
    TransferDataToWindow();
    if (nestedField.empty())
        Control<wxChoice>(*this, ID_NESTED).SetSelection(0);
    updating = false;
}

void CustomDiceDialog::ApplyFields()
{
    if (initialising || updating)
        return;
    Editing::ApplyFields(*die, longNameField, nameField, baseField, modifierField);
    // A possibility that rolls the die itself names it in its line.
    for (const CustomDiceSlot& slot : die->slots)
        if (slot.hasNested && slot.nested == die.Get())
        {
            RefreshSlotList();
            break;
        }
    RefreshNestedChoices();
}

int CustomDiceDialog::SelectedSlot() const
{
    return slotList->GetSelection();
}

// After a slot was added, removed or moved: the base field may show a new
// size, the list new lines, and select stays on the slot the user works on.
void CustomDiceDialog::AfterSlotsChanged(int select)
{
    LoadFromDie();
    RefreshSlotList();
    slotList->SetSelection(select < 0 ? wxNOT_FOUND : select);
    ShowSelectedSlot();
}

void CustomDiceDialog::OnInitDialog(wxInitDialogEvent& event)
{
    // The toolkit's own step: the bound members into the controls.
    wxDialog::OnInitDialog(event);
    // GTK reports that transfer as text changes, which apply the fields and
    // refresh the list; doing it here too keeps the effect whatever the
    // toolkit reports: the nested-die choice holds the dice names and the list
    // ends in its empty line before the user does anything.
    ApplyFields();
    RefreshSlotList();
}

// The text fields refuse characters the custom dice file cannot hold as
// they are typed; a pasted text is cleaned here, before it reaches the die.
void CustomDiceDialog::KeepStorable()
{
    const std::pair<int, wxString*> texts[] = {
        {ID_LONG_NAME, &longNameField}, {ID_NAME, &nameField}, {ID_BASE, &baseField}, {ID_VALUE, &valueField}};
    for (const auto& [id, field] : texts)
    {
        const wxString kept = StorableText(*field);
        if (kept == *field)
            continue;
        *field = kept;
        wxTextCtrl& control = Control<wxTextCtrl>(*this, id);
        const long at = control.GetInsertionPoint();
        control.ChangeValue(kept); // raises no change event
        control.SetInsertionPoint(std::min<long>(at, long(kept.length())));
    }
}

void CustomDiceDialog::OnFieldChange(wxCommandEvent&)
{
    if (initialising || updating)
        return;
    TransferDataFromWindow();
    KeepStorable();
    ApplyFields();
}

void CustomDiceDialog::OnDieType(wxCommandEvent&)
{
    if (initialising || updating)
        return;
    TransferDataFromWindow();
    Editing::SetTextTable(*die, textTableFlag);
    ShowDieType();
    RefreshSlotList();
    RefreshNestedChoices();
    ShowSelectedSlot();
}

void CustomDiceDialog::OnSlotSelect(wxCommandEvent&)
{
    if (initialising || updating)
        return;
    TransferDataFromWindow();
    ShowSelectedSlot();
}

void CustomDiceDialog::OnSlotChange(wxCommandEvent&)
{
    if (initialising || updating)
        return;
    TransferDataFromWindow();
    KeepStorable();
    const int selected = SelectedSlot();
    if (Editing::IsSlot(*die, selected))
        Editing::ChangeSlot(*die, size_t(selected), chanceField, valueField, nestedField);
    RefreshSlotList();
}

void CustomDiceDialog::OnAddSlot(wxCommandEvent&)
{
    AfterSlotsChanged(Editing::AddSlot(*die, SelectedSlot()));
}

void CustomDiceDialog::OnRemoveSlot(wxCommandEvent&)
{
    if (const std::optional<int> select = Editing::RemoveSlot(*die, SelectedSlot()))
        AfterSlotsChanged(*select);
}

void CustomDiceDialog::OnMoveUp(wxCommandEvent&)
{
    if (const std::optional<int> select = Editing::MoveSlot(*die, SelectedSlot(), -1))
        AfterSlotsChanged(*select);
}

void CustomDiceDialog::OnMoveDown(wxCommandEvent&)
{
    if (const std::optional<int> select = Editing::MoveSlot(*die, SelectedSlot(), +1))
        AfterSlotsChanged(*select);
}

// A test roll that fails (a nested die that became a text table, a roll
// too large to finish) is shown in an error box; the dialog stays open.
void CustomDiceDialog::ShowTestRoll(const std::function<wxString()>& roll)
{
    wxTextCtrl& result = Control<wxTextCtrl>(*this, ID_RESULT);
    result.ChangeValue(wxString());
    try
    {
        wxBusyCursor busy;
        result.ChangeValue(roll());
    }
    catch (const std::exception&)
    {
        ReportCurrentError(this);
    }
}

void CustomDiceDialog::OnTestAll(wxCommandEvent&)
{
    ShowTestRoll([this] { return Editing::TestAll(*die); });
}

void CustomDiceDialog::OnTestOne(wxCommandEvent&)
{
    const int selected = SelectedSlot();
    if (!Editing::IsSlot(*die, selected))
        return;
    ShowTestRoll([this, selected] { return Editing::TestOne(*die, die->slots[selected]); });
}

// Every change already reached the die; OK only checks it.
void CustomDiceDialog::OnOK(wxCommandEvent&)
{
    if (const std::optional<Editing::Refusal> refusal =
            Editing::CheckDie(*die, creating, longNameField, nameField))
    {
        wxMessageBox(refusal->message, refusal->caption, wxOK | wxICON_ERROR, nullptr);
        return;
    }
    // As the toolkit's own OK: a modal run returns wxID_OK, a modeless
    // dialog hides with that return code.
    SetReturnCode(wxID_OK);
    EndDialog(wxID_OK);
}
