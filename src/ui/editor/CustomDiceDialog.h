#pragma once

#include "core/dice/CustomDice.h"
#include "support/RefPtr.h"

#include <functional>
#include <wx/dialog.h>

class wxListBox;
class wxChoice;
class wxTextCtrl;

// The custom dice editor: names, base, modifier, die type and the slots
// ("Possibilities") of one die, which it changes in place as the user types.
// The caller hands in a new die or a copy of a registered one, and after OK
// registers the new die or assigns the copy back. The rules themselves live
// in CustomDiceEditing; the dialog reads its controls, calls them and writes
// the controls back. Construction and layout are in
// CustomDiceDialogLayout.cpp, the handlers in CustomDiceDialog.cpp.
class CustomDiceDialog : public wxDialog
{
public:
    enum
    {
        ID_LONG_NAME = 7099,
        ID_NAME = 7100,
        ID_BASE = 7101,
        ID_MODIFIER = 7102,
        ID_SLOTS = 7103,
        ID_CHANCE = 7104,
        ID_VALUE = 7105,
        ID_NESTED = 7106,
        ID_ADD = 7107,
        ID_REMOVE = 7108,
        ID_MOVE_UP = 7109,
        ID_MOVE_DOWN = 7110,
        ID_NUMERIC = 7111,
        ID_TEXT = 7112,
        ID_TEST_ALL = 7113,
        ID_TEST_ONE = 7114,
        ID_RESULT = 7115,
    };

    CustomDiceDialog(wxWindow* parent, RefPtr<CustomDice> die, bool creating);

    void LoadFromDie();
    void RefreshSlotList();
    void RefreshNestedChoices();
    void ShowSelectedSlot();
    void ApplyFields();

private:
    void CreateControls();
    void ShowDieType();
    int SelectedSlot() const;
    void AfterSlotsChanged(int select);
    void ShowTestRoll(const std::function<wxString()>& roll);
    void KeepStorable();

    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnFieldChange(wxCommandEvent& event);
    void OnDieType(wxCommandEvent& event);
    void OnSlotSelect(wxCommandEvent& event);
    void OnSlotChange(wxCommandEvent& event);
    void OnAddSlot(wxCommandEvent& event);
    void OnRemoveSlot(wxCommandEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);
    void OnTestAll(wxCommandEvent& event);
    void OnTestOne(wxCommandEvent& event);

    wxListBox* slotList = nullptr;
    wxString longNameField = "NewDice";
    wxString nameField = "New";
    wxString baseField = "0";
    wxString modifierField = "0";
    bool textTableFlag = false;
    wxString chanceField;
    wxString valueField;
    wxString nestedField;
    RefPtr<CustomDice> die;
    bool creating;
    bool initialising = true;
    bool updating = false;

    wxDECLARE_EVENT_TABLE();
};
