// CustomDiceDialog: construction, controls, layout and the event table.

#include "ui/editor/CustomDiceDialog.h"
#include "ui/widgets/AccessibleNames.h"

#include "ui/widgets/TabOrder.h"
#include "ui/widgets/TextFilters.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

// EVT_TEXT also fires when code sets a control's value, so the handlers return early while
// initialising or updating. The chance and value fields and the nested-die choice share
// OnSlotChange, since each edits the selected slot; Cancel is left to wxDialog.
wxBEGIN_EVENT_TABLE(CustomDiceDialog, wxDialog)
    EVT_INIT_DIALOG(CustomDiceDialog::OnInitDialog)
    EVT_BUTTON(wxID_OK, CustomDiceDialog::OnOK)
    EVT_TEXT(CustomDiceDialog::ID_LONG_NAME, CustomDiceDialog::OnFieldChange)
    EVT_TEXT(CustomDiceDialog::ID_NAME, CustomDiceDialog::OnFieldChange)
    EVT_TEXT(CustomDiceDialog::ID_BASE, CustomDiceDialog::OnFieldChange)
    EVT_TEXT(CustomDiceDialog::ID_MODIFIER, CustomDiceDialog::OnFieldChange)
    EVT_RADIOBUTTON(CustomDiceDialog::ID_NUMERIC, CustomDiceDialog::OnDieType)
    EVT_RADIOBUTTON(CustomDiceDialog::ID_TEXT, CustomDiceDialog::OnDieType)
    EVT_LISTBOX(CustomDiceDialog::ID_SLOTS, CustomDiceDialog::OnSlotSelect)
    EVT_TEXT(CustomDiceDialog::ID_CHANCE, CustomDiceDialog::OnSlotChange)
    EVT_TEXT(CustomDiceDialog::ID_VALUE, CustomDiceDialog::OnSlotChange)
    EVT_CHOICE(CustomDiceDialog::ID_NESTED, CustomDiceDialog::OnSlotChange)
    EVT_BUTTON(CustomDiceDialog::ID_ADD, CustomDiceDialog::OnAddSlot)
    EVT_BUTTON(CustomDiceDialog::ID_REMOVE, CustomDiceDialog::OnRemoveSlot)
    EVT_BUTTON(CustomDiceDialog::ID_MOVE_UP, CustomDiceDialog::OnMoveUp)
    EVT_BUTTON(CustomDiceDialog::ID_MOVE_DOWN, CustomDiceDialog::OnMoveDown)
    EVT_BUTTON(CustomDiceDialog::ID_TEST_ALL, CustomDiceDialog::OnTestAll)
    EVT_BUTTON(CustomDiceDialog::ID_TEST_ONE, CustomDiceDialog::OnTestOne)
wxEND_EVENT_TABLE()

CustomDiceDialog::CustomDiceDialog(wxWindow* parent, RefPtr<CustomDice> edited, bool creatingDie)
    : wxDialog(parent, wxID_ANY, "Edit Custom Dice", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      die(std::move(edited)), creating(creatingDie)
{
    // The title keeps the name the die had when the dialog opened.
    SetTitle(creating ? wxString("Create Custom Dice")
                      : wxString::Format("Edit Custom Dice '%s'", die->GetLongName()));
    // Runs before anything else touches the controls, which the other methods reach by id through
    // FindWindow.
    CreateControls();
    FilterPastes(*this);

    if (!creating)
    {
        // initialising is still set here, so any text events LoadFromDie's transfer raises are
        // ignored, and the die's own values fill the fields without being written back.
        LoadFromDie();
        RefreshSlotList();
    }
    // From here on the handlers act on changes.
    initialising = false;
    if (creating)
    {
        // A new die takes the fields' defaults: the controls, filled from NewDice, New, 0 and 0,
        // are read back, and ApplyFields writes them into the die. This must come after
        // initialising is cleared, since ApplyFields returns early while it is set.
        TransferDataFromWindow();
        ApplyFields();
    }
    // Both paths end here to set the slot controls for the list's current selection, which is none
    // yet.
    ShowSelectedSlot();
}

namespace
{
// Labels sit at the right of their cell, vertically centred, and never grow.
wxSizerFlags LabelFlags()
{
    return wxSizerFlags(0).Align(wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
}

// Gaps of 8 pixels between rows and between columns; the number of rows follows from how many
// items are added.
wxFlexGridSizer* Grid(int columns)
{
    return new wxFlexGridSizer(columns, 8, 8);
}
} // namespace

void CustomDiceDialog::CreateControls()
{
    const wxSize fieldSize(80, -1);
    auto label = [this](const wxString& text) { return new wxStaticText(this, wxID_ANY, text); };
    // A text control that starts with its bound member's text.
    auto field = [this](int id, wxString& bound, FieldFilter filter, const wxSize& size) {
        // The validator keeps the address of bound, a member of the dialog, so
        // TransferDataToWindow and TransferDataFromWindow copy between that member and the
        // control.
        return new wxTextCtrl(this, id, bound, wxDefaultPosition, size, 0, FieldValidator(filter, &bound));
    };

    wxWindow* longNameLabel = label("Dice Name:");
    wxWindow* longName = field(ID_LONG_NAME, longNameField, FieldFilter::Ascii, fieldSize);
    wxWindow* baseLabel = label("Base Roll:");
    // The base holds either a count or a roll such as 2d6, hence the ASCII filter rather than the
    // numeric one.
    wxWindow* base = field(ID_BASE, baseField, FieldFilter::Ascii, fieldSize);
    wxWindow* nameLabel = label("Short Name:");
    // The short name is what roll texts write, as the F of 3dF, hence the alphanumeric filter.
    wxWindow* name = field(ID_NAME, nameField, FieldFilter::Alphanumeric, fieldSize);
    wxWindow* modifierLabel = label("Modifier:");
    wxWindow* modifier = field(ID_MODIFIER, modifierField, FieldFilter::Numeric, fieldSize);
    wxWindow* typeLabel = label("Die Type:");
    // wxRB_GROUP starts the group, so the two buttons exclude each other. Only Text is bound to
    // textTableFlag, and ShowDieType checks Numeric when the flag is false.
    wxWindow* numeric = new wxRadioButton(this, ID_NUMERIC, "Numeric", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    wxWindow* text = new wxRadioButton(this, ID_TEXT, "Text", wxDefaultPosition, wxDefaultSize, 0,
                                       wxGenericValidator(&textTableFlag));

    wxStaticBox* possibilities = new wxStaticBox(this, wxID_ANY, "Possibilities");
    // wxLB_SINGLE keeps at most one selection, which SelectedSlot reads as the slot's index.
    slotList = new wxListBox(this, ID_SLOTS, wxDefaultPosition, wxSize(140, 120), 0, nullptr,
                             wxLB_SINGLE | wxLB_NEEDED_SB | wxLB_HSCROLL);
    // The ampersands give the Alt+A, Alt+R, Alt+U and Alt+D keys that the tooltips name.
    wxWindow* add = new wxButton(this, ID_ADD, "&Add");
    wxWindow* remove = new wxButton(this, ID_REMOVE, "&Remove");
    wxWindow* moveUp = new wxButton(this, ID_MOVE_UP, "Move &Up");
    wxWindow* moveDown = new wxButton(this, ID_MOVE_DOWN, "Move &Down");
    wxStaticBox* slotBox = new wxStaticBox(this, wxID_ANY, wxEmptyString);
    wxWindow* chanceLabel = label("Chances:");
    wxWindow* chance = field(ID_CHANCE, chanceField, FieldFilter::Numeric, fieldSize);
    wxWindow* valueLabel = label("Value:");
    // Starts with the numeric filter and is wider than the other fields; ShowDieType switches it
    // to ASCII for a text table.
    wxWindow* value = field(ID_VALUE, valueField, FieldFilter::Numeric, wxSize(150, -1));
    wxWindow* nestedLabel = label("Nested dice:");
    const wxString emptyEntry;
    // The one empty entry stands for no nested die. ShowSelectedSlot selects index 0 when
    // nestedField is empty, and the validator moves the chosen name into nestedField.
    wxWindow* nested = new wxChoice(this, ID_NESTED, wxDefaultPosition, wxDefaultSize, 1, &emptyEntry, 0,
                                    wxGenericValidator(&nestedField));

    wxStaticBox* test = new wxStaticBox(this, wxID_ANY, "Test");
    wxWindow* testAll = new wxButton(this, ID_TEST_ALL, "&Test All");
    wxWindow* testOne = new wxButton(this, ID_TEST_ONE, "Test &One");
    wxWindow* result = new wxTextCtrl(this, ID_RESULT, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                      wxTE_READONLY);

    // The upper fields: four columns, the text controls growing.
    wxFlexGridSizer* fields = Grid(4);
    // Columns 1 and 3 hold the text controls and share the extra width equally; columns 0 and 2
    // hold labels.
    fields->AddGrowableCol(1, 1);
    fields->AddGrowableCol(3, 1);
    // Fills row by row: long name and base, then short name and modifier, then the die type with
    // both its buttons in one cell.
    fields->Add(longNameLabel, LabelFlags());
    fields->Add(longName, wxSizerFlags(1).Expand());
    fields->Add(baseLabel, LabelFlags());
    fields->Add(base, wxSizerFlags(1).Expand());
    fields->Add(nameLabel, LabelFlags());
    fields->Add(name, wxSizerFlags(1).Expand());
    fields->Add(modifierLabel, LabelFlags());
    fields->Add(modifier, wxSizerFlags(1).Expand());
    fields->Add(typeLabel, LabelFlags());
    wxBoxSizer* types = new wxBoxSizer(wxHORIZONTAL);
    types->Add(numeric, wxSizerFlags(1).Border(wxRIGHT, 8));
    types->Add(text, wxSizerFlags(1));
    fields->Add(types, wxSizerFlags(1));

    // The possibilities: the list with its buttons, and the selected slot.
    wxBoxSizer* listColumn = new wxBoxSizer(wxVERTICAL);
    listColumn->Add(slotList, wxSizerFlags(1).Expand().Border(wxTOP, 8));
    wxFlexGridSizer* buttons = Grid(2);
    for (wxWindow* button : {add, remove, moveUp, moveDown})
        buttons->Add(button, wxSizerFlags(0).Expand());
    listColumn->Add(buttons, wxSizerFlags(0).Expand().Border(wxALL, 8));

    wxFlexGridSizer* slotFields = Grid(2);
    slotFields->AddGrowableCol(1);
    slotFields->Add(chanceLabel, wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL));
    slotFields->Add(chance, wxSizerFlags(1).Expand());
    slotFields->Add(valueLabel, wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL));
    slotFields->Add(value, wxSizerFlags(1).Expand());
    slotFields->Add(nestedLabel, wxSizerFlags(0).Align(wxALIGN_CENTER_VERTICAL));
    slotFields->Add(nested, wxSizerFlags(1).Expand());
    wxStaticBoxSizer* slotColumn = new wxStaticBoxSizer(slotBox, wxVERTICAL);
    slotColumn->Add(slotFields, wxSizerFlags(0).Expand().Border(wxALL, 8));

    wxStaticBoxSizer* slots = new wxStaticBoxSizer(possibilities, wxHORIZONTAL);
    // The list column and the slot column split extra width 2 to 3, so 100 extra pixels give 40
    // and 60.
    slots->Add(listColumn, wxSizerFlags(2).Expand().Border(wxLEFT, 8));
    slots->Add(slotColumn, wxSizerFlags(3).Border(wxLEFT | wxRIGHT, 8));

    wxStaticBoxSizer* testing = new wxStaticBoxSizer(test, wxHORIZONTAL);
    testing->Add(testAll, wxSizerFlags(0).Border(wxALL, 8));
    // There is no left border here or on the result, so the gaps between the three items stay 8
    // pixels rather than 16.
    testing->Add(testOne, wxSizerFlags(0).Border(wxRIGHT | wxTOP | wxBOTTOM, 8));
    testing->Add(result, wxSizerFlags(1).Border(wxRIGHT | wxTOP | wxBOTTOM, 8));

    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    top->Add(fields, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8));
    // Only the possibilities box has proportion 1, so it alone takes extra height when the dialog
    // is resized.
    top->Add(slots, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8));
    top->Add(testing, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxTOP, 8));
    // CreateButtonSizer makes the OK and Cancel buttons with wxID_OK and wxID_CANCEL, the ids that
    // the event table, the tab order and the tips look up.
    top->Add(CreateButtonSizer(wxOK | wxCANCEL), wxSizerFlags(0).Border(wxALL, 10).CentreHorizontal());

    SetSizer(top);
    NameFieldsByTheirLabels(*this);
    SetAccessibleName(*slotList, "Possibilities");
    SetAccessibleName(*result, "Test result");

    // Tab follows the layout: the fields row by row, the list and its
    // buttons, the chosen possibility, the tests, OK and Cancel.
    SetTabOrder({longName, base, name, modifier, numeric, text, slotList, add, remove, moveUp, moveDown, chance, value,
                 nested, testAll, testOne, result, FindWindow(wxID_OK), FindWindow(wxID_CANCEL)});

    const struct
    {
        wxWindow* control;
        const char* tip;
    } tips[] = {
        {longName, "The die's name in the dice-type list"},
        {base, "How the die picks a possibility: a number of outcomes the chances are spread over, or a roll "
               "such as 2d6 whose total picks it"},
        {name, "The die's name in roll texts: 3dF rolls three dice of short name F"},
        {modifier, "Added to every result of a numeric die"},
        {numeric, "The die gives numbers"},
        {text, "The die gives texts: a table, which may hold rolls in double brackets such as [[1d6]]"},
        {slotList, "The die's possibilities. Choose one to change it below; choose the empty last line to add at "
                   "the end"},
        {add, "Add a possibility in front of the chosen one, or at the end (Alt+A)"},
        {remove, "Remove the chosen possibility (Alt+R)"},
        {moveUp, "Move the chosen possibility up (Alt+U)"},
        {moveDown, "Move the chosen possibility down (Alt+D)"},
        {chance, "How many chances the possibility has"},
        {value, "The number (or, for a text die, the text) the possibility gives"},
        {nested, "A die the possibility rolls as well, its result added; the die being edited may roll itself "
                 "again"},
        {testAll, "Roll the die as it stands (Alt+T)"},
        {testOne, "Roll the chosen possibility alone (Alt+O)"},
        {result, "The result of the last test roll"},
        {FindWindow(wxID_OK), "Keep the die (Enter)"},
        {FindWindow(wxID_CANCEL), "Leave the die as it was (Escape)"},
    };
    // An entry whose control is null, as FindWindow gives when no window has the id, is skipped.
    for (const auto& entry : tips)
        if (entry.control)
            entry.control->SetToolTip(entry.tip);
    SetAutoLayout(true);
    // The sizer's minimum becomes the dialog's minimum size, so resizing cannot squeeze the
    // controls.
    top->SetSizeHints(this);
    // Starts the dialog at the size the sizer asks for.
    top->Fit(this);
    Centre(wxBOTH);
}
