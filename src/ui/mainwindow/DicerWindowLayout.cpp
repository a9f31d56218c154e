// DicerWindow: construction, layout, menus, destruction, Close and Quit.

#include "ui/mainwindow/DicerWindow.h"
#include "ui/widgets/TextFilters.h"
#include "ui/widgets/AccessibleNames.h"

#include "ui/widgets/KeyCommands.h"
#include "ui/widgets/ResultsList.h"
#include "ui/widgets/TabOrder.h"
#include "ui/widgets/TopLevelWindows.h"
#include "ui/quickroll/QuickRollWindow.h"
#include "ui/widgets/VirtualTextList.h"
#include "core/mainwindow/SavedRolls.h"
#include "ui/widgets/StaticBitmapDragSource.h"
#include "ui/widgets/StaticTextDataObject.h"
#include "ui/widgets/StaticTextDragSource.h"
#include "resources/DiePicture.xpm"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

// Each command that is both a menu item and a button (Roll, Probability, Add, Remove) uses one id
// for both, so a single handler serves the two. OnDropChange serves the drop count's text and both
// radio buttons, since any of them changes the drop clause.
wxBEGIN_EVENT_TABLE(DicerWindow, wxFrame)
    EVT_MENU(DicerWindow::ID_QUIT, DicerWindow::OnQuit)
    EVT_MENU(wxID_CLOSE, DicerWindow::OnClose)
    EVT_MENU(DicerWindow::ID_ABOUT, DicerWindow::OnAbout)
    EVT_MENU(DicerWindow::ID_NEW_QUICKROLL, DicerWindow::OnNewQuickRoll)
    EVT_MENU(DicerWindow::ID_OPEN_QUICKROLL, DicerWindow::OnOpenQuickRoll)
    EVT_MENU(DicerWindow::ID_ROLL, DicerWindow::OnRoll)
    EVT_BUTTON(DicerWindow::ID_ROLL, DicerWindow::OnRoll)
    EVT_MENU(DicerWindow::ID_PROBABILITY, DicerWindow::OnProbability)
    EVT_BUTTON(DicerWindow::ID_PROBABILITY, DicerWindow::OnProbability)
    EVT_MENU(DicerWindow::ID_ADD, DicerWindow::OnAdd)
    EVT_BUTTON(DicerWindow::ID_ADD, DicerWindow::OnAdd)
    EVT_MENU(DicerWindow::ID_REMOVE, DicerWindow::OnRemove)
    EVT_BUTTON(DicerWindow::ID_REMOVE, DicerWindow::OnRemove)
    EVT_LISTBOX(DicerWindow::ID_RESULTS, DicerWindow::OnResultSel)
    EVT_LISTBOX(DicerWindow::ID_SAVED_ROLLS, DicerWindow::OnSaveBoxSel)
    EVT_TEXT(DicerWindow::ID_DICE, DicerWindow::OnDice)
    EVT_SPINCTRL(DicerWindow::ID_DICE, DicerWindow::OnDiceSpin)
    EVT_LISTBOX(DicerWindow::ID_SIDES, DicerWindow::OnSidesBoxSel)
    EVT_TEXT(DicerWindow::ID_ROLLS, DicerWindow::OnRolls)
    EVT_TEXT(DicerWindow::ID_MODIFIER, DicerWindow::OnMod)
    EVT_TEXT(DicerWindow::ID_DROP_COUNT, DicerWindow::OnDropChange)
    EVT_CHECKBOX(DicerWindow::ID_DROP_CHECK, DicerWindow::OnDropCheck)
    EVT_RADIOBUTTON(DicerWindow::ID_DROP_LOW, DicerWindow::OnDropChange)
    EVT_RADIOBUTTON(DicerWindow::ID_DROP_HIGH, DicerWindow::OnDropChange)
    EVT_CHECKBOX(DicerWindow::ID_SORT, DicerWindow::OnSort)
    EVT_CHECKBOX(DicerWindow::ID_REVERSED, DicerWindow::OnReversed)
    EVT_MENU(DicerWindow::ID_CREATE_CUSTOM, DicerWindow::OnCreateCustomDice)
    EVT_MENU(DicerWindow::ID_EDIT_CUSTOM, DicerWindow::OnEditCustomDice)
    EVT_MENU(DicerWindow::ID_DELETE_CUSTOM, DicerWindow::OnDeleteCustomDice)
    EVT_MENU(DicerWindow::ID_RESTORE_STANDARD, DicerWindow::OnRestoreStandardDice)
    EVT_MENU(DicerWindow::ID_DISTRIBUTION, DicerWindow::OnDistribution)
    EVT_TEXT_ENTER(DicerWindow::ID_TYPED_ROLL, DicerWindow::OnTypedRoll)
wxEND_EVENT_TABLE()

namespace
{
// Returns a validator that refuses every typed character not in `allowed` and moves the control's
// text to and from `*field` when the window's data is transferred. It checks characters one at a
// time, not their order: with "-0123456789", "5-5" gets through, so the field's readers must judge
// the number's form and range.
wxTextValidator CharsValidator(const wxString& allowed, wxString* field)
{
    wxTextValidator validator(wxFILTER_INCLUDE_CHAR_LIST, field);
    validator.SetCharIncludes(allowed);
    return validator;
}

// Used for the drop count and the number of rolls; the modifier's list adds a minus sign in front
// of it.
const wxString kDigits = "0123456789";
} // namespace

// The window's controls as the layout needs them; most are otherwise
// reached through their ids or bound fields.
struct DicerWindow::Controls
{
    // Every member is left uninitialised by the struct itself; CreateControls sets all 21 before
    // returning. Each points to a child window that the panel owns: the struct only borrows them
    // for layout, tooltips and tab order.
    wxWindow* roll;
    wxWindow* add;
    wxWindow* probability;
    wxWindow* remove;
    wxWindow* low;
    wxWindow* high;
    wxWindow* dropCountLabel;
    wxWindow* dropCount;
    wxWindow* diceLabel;
    wxWindow* modifierLabel;
    wxWindow* modifier;
    wxWindow* dropCheck;
    wxWindow* rollsLabel;
    wxWindow* rolls;
    wxWindow* picture;
    wxWindow* resultText;
    wxWindow* sort;
    wxWindow* reversed;
    wxWindow* sumLabel;
    wxWindow* sum;
    wxWindow* typedLabel;
};

DicerWindow::DicerWindow(const wxString& title, const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, title, pos, size, wxDEFAULT_FRAME_STYLE, "frame")
{
    // Log messages go to standard error through the member logTarget; the earlier target is kept
    // so the destructor can put it back.
    oldLogTarget = wxLog::SetActiveTarget(&logTarget);
    wxLog::SetVerbose(false);
    // The busy cursor lasts until the constructor returns, through the loading of dice types and
    // saved rolls.
    wxBusyCursor busy;

    CreateMenus();
    // The menus' shortcuts work in every control, text fields and lists included.
    RouteKeyCommands(*this);
    // CreateControls sets `panel`, which FilterPastes below needs, so these two steps must come in
    // this order.
    ArrangeControls(CreateControls());
    FilterPastes(*panel);

    // Set only once every control exists, and before the first refresh below.
    constructed = true;
    // The dice types are listed before the roll is read from the controls, since the roll's type
    // of dice is chosen in that list.
    RefreshDiceTypes();
    RefreshRoll(true);
    LoadSavedRolls();
    // The window starts with no saved roll chosen, whatever loading the list left selected.
    saveBox->SetSelection(wxNOT_FOUND);
}

DicerWindow::~DicerWindow()
{
    // Called without `evenEmpty`, so an empty list at this point leaves the "rolls" file as it
    // was.
    SaveSavedRolls();
    // Must come before the members are destroyed: otherwise the active log target would still
    // point at logTarget after it is gone.
    wxLog::SetActiveTarget(oldLogTarget);
    // The label's validator was never handed to a control with SetValidator, only tied to it with
    // SetWindow, so this window owns it and must delete it.
    delete labelValidator;
}

// The text after a tab in each item's label is its keyboard shortcut; Roll, Probability, Add and
// Remove use the same ids as their buttons.
void DicerWindow::CreateMenus()
{
    wxMenu* fileMenu = new wxMenu;
    fileMenu->Append(ID_ABOUT, "&About Tessaro...");
    fileMenu->AppendSeparator();
    // wxID_CLOSE closes only this window (OnClose), while ID_QUIT ends the program (OnQuit).
    fileMenu->Append(wxID_CLOSE, "&Close\tCtrl-W");
    fileMenu->Append(ID_QUIT, "&Quit\tCtrl-Q");

    wxMenu* rollsMenu = new wxMenu;
    rollsMenu->Append(ID_ROLL, "&Roll\tCtrl-R");
    rollsMenu->Append(ID_PROBABILITY, "&Probability\tCtrl-P");
    rollsMenu->Append(ID_DISTRIBUTION, "&Distribution...\tCtrl-D");
    rollsMenu->Append(ID_ADD, "&Add\tCtrl-A");
    rollsMenu->Append(ID_REMOVE, "R&emove\tCtrl-E");
    rollsMenu->Append(ID_NEW_QUICKROLL, "New &QuickRoll\tCtrl-N");
    rollsMenu->Append(ID_OPEN_QUICKROLL, "Open &QuickRoll...\tCtrl-O");

    wxMenu* customMenu = new wxMenu;
    customMenu->Append(ID_CREATE_CUSTOM, "&Create Custom Dice");
    customMenu->Append(ID_EDIT_CUSTOM, "&Edit Custom Dice");
    customMenu->Append(ID_DELETE_CUSTOM, "&Delete Custom Dice");
    customMenu->AppendSeparator();
    customMenu->Append(ID_RESTORE_STANDARD, "&Restore Standard Dice");

    wxMenuBar* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(rollsMenu, "&Rolls");
    menuBar->Append(customMenu, "&Custom");
    // The frame takes ownership of the menu bar, and the bar of its menus.
    SetMenuBar(menuBar);
}

DicerWindow::Controls DicerWindow::CreateControls()
{
    // Every control is made as a child of this panel; EnableControl and UncheckBox later look
    // controls up by id inside it.
    panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    Controls c;

    wxButton* rollButton = new wxButton(panel, ID_ROLL, "&Roll");
    // Enter in a field presses Roll, except in the typed roll box, which takes Enter for itself.
    rollButton->SetDefault();
    c.roll = rollButton;
    c.add = new wxButton(panel, ID_ADD, "&Add");
    c.probability = new wxButton(panel, ID_PROBABILITY, "&Probability");
    c.remove = new wxButton(panel, ID_REMOVE, "R&emove");

    sidesBox = new wxListBox(panel, ID_SIDES, wxDefaultPosition, wxSize(180, 90), 0, nullptr, wxLB_SINGLE);
    // Virtual, like the results list: a "rolls" file may hold a million lines.
    saveBox = new VirtualTextList(panel, ID_SAVED_ROLLS, wxDefaultPosition, wxSize(200, 90));
    // The list and the window share the saved rolls: the virtual list draws its lines straight
    // from this object.
    savedRolls = std::make_shared<SavedRolls>();
    saveBox->SetSource(savedRolls);

    // wxRB_GROUP starts the radio group that High joins. Both drop choices and the drop count
    // start disabled, and each is bound to its RollFields member only through its validator.
    c.low = new wxRadioButton(panel, ID_DROP_LOW, "Low", wxDefaultPosition, wxDefaultSize, wxRB_GROUP,
                              wxGenericValidator(&fields.dropLowSel));
    c.low->Disable();
    c.high = new wxRadioButton(panel, ID_DROP_HIGH, "High", wxDefaultPosition, wxDefaultSize, 0,
                               wxGenericValidator(&fields.dropHighSel));
    c.high->Disable();
    c.dropCountLabel = new wxStaticText(panel, wxID_ANY, "# of dice");
    c.dropCount = new wxTextCtrl(panel, ID_DROP_COUNT, "1", wxDefaultPosition, wxSize(30, -1), 0,
                                 CharsValidator(kDigits, &fields.dropText));
    c.dropCount->Disable();

    c.diceLabel = new wxStaticText(panel, wxID_ANY, "Dice");
    // The spin has no validator: its range is 0 to kMaxDice, it starts at 1, and its value is read
    // into diceCount as the header says.
    diceSpin = new wxSpinCtrl(panel, ID_DICE, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0,
                              static_cast<int>(RollFields::kMaxDice), 1);
    c.modifierLabel = new wxStaticText(panel, ID_MODIFIER_LABEL, "Modifier");
    c.modifier = new wxTextCtrl(panel, ID_MODIFIER, "0", wxDefaultPosition, wxDefaultSize, 0,
                                CharsValidator("-" + kDigits, &fields.modText));
    c.dropCheck = new wxCheckBox(panel, ID_DROP_CHECK, "Drop dice", wxDefaultPosition, wxDefaultSize, 0,
                                 wxGenericValidator(&fields.dropEnabled));
    c.rollsLabel = new wxStaticText(panel, wxID_ANY, "Rolls");
    c.rolls = new wxTextCtrl(panel, ID_ROLLS, "1", wxDefaultPosition, wxDefaultSize, 0,
                             CharsValidator(kDigits, &fields.rollsText));
    // Made right after the roll fields, so that Tab reaches it after them.
    c.typedLabel = new wxStaticText(panel, wxID_ANY, "Typed roll:");
    // wxTE_PROCESS_ENTER makes Enter here send EVT_TEXT_ENTER to OnTypedRoll instead of pressing
    // the default Roll button.
    typedBox = new wxTextCtrl(panel, ID_TYPED_ROLL, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER);
    typedBox->SetToolTip("Type a roll such as 1d8+2d6+3, 4d6kh3, 6d10>=7 or 3 of 3d6! and press Enter to roll it\n"
                         "(once, or as many times as its \"N of\" says).\nA roll the fields cannot show greys "
                         "them until you change a field or choose a dice type.");

    // wxST_NO_AUTORESIZE keeps the label's size fixed as its text changes; the sizer stretches it
    // across the row instead.
    rollLabelCtrl = new StaticTextDragSource(panel, ID_ROLL_LABEL, "z of xdy+/-q", wxDefaultPosition, wxDefaultSize,
                                             wxST_NO_AUTORESIZE);
    StaticBitmapDragSource* picture = new StaticBitmapDragSource(panel, wxID_ANY, wxBitmap(diepicture_xpm));
    // The label and the picture each get a data object reading the same label control, so dragging
    // either one carries the same roll text.
    rollLabelCtrl->SetDataObject(new StaticTextDataObject(rollLabelCtrl), true);
    picture->SetDataObject(new StaticTextDataObject(rollLabelCtrl), true);
    c.picture = picture;

    c.resultText = new wxTextCtrl(panel, ID_RESULT_TEXT, wxString(), wxDefaultPosition, wxSize(60, 60),
                                  wxTE_MULTILINE | wxTE_READONLY);
    c.sort = new wxCheckBox(panel, ID_SORT, "&Sort", wxDefaultPosition, wxDefaultSize, 0,
                            wxGenericValidator(&sortResults));
    c.reversed = new wxCheckBox(panel, ID_REVERSED, "Re&versed", wxDefaultPosition, wxDefaultSize, 0,
                                wxGenericValidator(&sortReversed));
    // Reversed starts disabled, as it only has a meaning together with Sort.
    c.reversed->Disable();
    resultsBox = new ResultsList(panel, ID_RESULTS, wxDefaultPosition, wxSize(120, 90));
    c.sumLabel = new wxStaticText(panel, wxID_ANY, "Sum:");
    c.sum = new wxTextCtrl(panel, ID_SUM, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);

    // Made on the heap and tied to the label with SetWindow, so the panel's own data transfers
    // never reach it; code that needs rollLabel moved must call it directly.
    labelValidator = new wxGenericValidator(&rollLabel);
    labelValidator->SetWindow(rollLabelCtrl);
    return c;
}

// Three columns sit side by side with the typed roll row below them. The left and right columns
// have proportion 1 and the middle one 0, so extra width from resizing goes only to the lists, and
// the middle keeps its fields' natural width.
void DicerWindow::ArrangeControls(const Controls& c)
{
    // Left column: results, sum, sort.
    wxBoxSizer* sumRow = new wxBoxSizer(wxHORIZONTAL);
    sumRow->Add(c.sumLabel, 0, wxALIGN_CENTER_VERTICAL);
    sumRow->AddSpacer(4);
    sumRow->Add(c.sum, 1, wxEXPAND);
    wxBoxSizer* sortRow = new wxBoxSizer(wxHORIZONTAL);
    sortRow->Add(c.sort, 1, wxEXPAND);
    sortRow->AddSpacer(5);
    sortRow->Add(c.reversed, 1, wxEXPAND);
    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    left->AddSpacer(8);
    left->Add(resultsBox, 1, wxEXPAND);
    left->AddSpacer(8);
    left->Add(sumRow, 0, wxEXPAND);
    left->AddSpacer(8);
    left->Add(sortRow, 0, wxEXPAND);
    left->AddSpacer(8);

    // Middle column: the roll's fields, its label, the selected result, the buttons.
    wxFlexGridSizer* dropGrid = new wxFlexGridSizer(2, 5, 5);
    dropGrid->Add(c.low);
    dropGrid->Add(c.high);
    dropGrid->Add(c.dropCountLabel, 0, wxALIGN_CENTER_VERTICAL);
    dropGrid->Add(c.dropCount, 1, wxEXPAND);
    // Label beside field in each row; the drop check's row holds the whole drop grid as its field.
    wxFlexGridSizer* entryGrid = new wxFlexGridSizer(2, 10, 10);
    entryGrid->Add(c.diceLabel, 0, wxALIGN_CENTER_VERTICAL);
    entryGrid->Add(diceSpin, 1, wxEXPAND);
    entryGrid->Add(c.modifierLabel, 0, wxALIGN_CENTER_VERTICAL);
    entryGrid->Add(c.modifier, 1, wxEXPAND);
    entryGrid->Add(c.dropCheck, 0, wxALIGN_CENTER_VERTICAL);
    entryGrid->Add(dropGrid, 1, wxEXPAND);
    entryGrid->Add(c.rollsLabel, 0, wxALIGN_CENTER_VERTICAL);
    entryGrid->Add(c.rolls, 1, wxEXPAND);
    wxBoxSizer* labelRow = new wxBoxSizer(wxHORIZONTAL);
    labelRow->Add(c.picture);
    labelRow->AddSpacer(5);
    labelRow->Add(rollLabelCtrl, 1, wxEXPAND);
    // Two by two: Roll and Add above, Probability and Remove below.
    wxGridSizer* buttonGrid = new wxGridSizer(2, 2, 10, 10);
    buttonGrid->Add(c.roll);
    buttonGrid->Add(c.add);
    buttonGrid->Add(c.probability);
    buttonGrid->Add(c.remove);
    wxBoxSizer* middle = new wxBoxSizer(wxVERTICAL);
    middle->AddSpacer(8);
    middle->Add(entryGrid, 0, wxEXPAND);
    middle->AddSpacer(10);
    middle->Add(labelRow, 0, wxEXPAND);
    middle->AddSpacer(10);
    middle->Add(c.resultText, 1, wxEXPAND);
    middle->AddSpacer(12);
    middle->Add(buttonGrid, 0, wxEXPAND);
    middle->AddSpacer(8);

    // Right column: dice types above saved rolls.
    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    right->AddSpacer(8);
    // Extra height is shared 4 to 3: with 70 spare pixels the dice types get 40 and the saved
    // rolls 30.
    right->Add(sidesBox, 4, wxEXPAND);
    right->AddSpacer(8);
    right->Add(saveBox, 3, wxEXPAND);
    right->AddSpacer(8);

    wxBoxSizer* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->AddSpacer(8);
    outer->Add(left, 1, wxEXPAND);
    outer->AddSpacer(10);
    outer->Add(middle, 0, wxEXPAND);
    outer->AddSpacer(10);
    outer->Add(right, 1, wxEXPAND);
    outer->AddSpacer(8);

    // The typed roll box runs below the three columns, which keep their places.
    wxBoxSizer* typedRow = new wxBoxSizer(wxHORIZONTAL);
    typedRow->AddSpacer(8);
    typedRow->Add(c.typedLabel, 0, wxALIGN_CENTER_VERTICAL);
    typedRow->AddSpacer(5);
    typedRow->Add(typedBox, 1, wxALIGN_CENTER_VERTICAL);
    typedRow->AddSpacer(8);
    wxBoxSizer* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(outer, 1, wxEXPAND);
    rows->Add(typedRow, 0, wxEXPAND);
    rows->AddSpacer(8);

    // The sizer belongs to the panel, whose children it arranges; the frame
    // is fitted around the panel and cannot be made smaller than it needs.
    panel->SetSizer(rows);
    NameFieldsByTheirLabels(*panel);
    SetAccessibleName(*sidesBox, "Dice types");
    SetAccessibleName(*saveBox, "Saved rolls");
    SetAccessibleName(*resultsBox, "Results");
    SetAccessibleName(*c.resultText, "Chosen result");
    // Tab walks the columns left to right, each top to bottom.
    SetTabOrder({resultsBox, c.sum, c.sort, c.reversed, diceSpin, c.modifier, c.dropCheck, c.low, c.high,
                 c.dropCount, c.rolls, typedBox, c.resultText, c.roll, c.add, c.probability, c.remove, sidesBox,
                 saveBox});
    AddToolTips(c);
    // The frame holds only the panel. SetSizeHints makes the panel's needed size the frame's
    // minimum and fits the frame to it, so the size the window was created with may grow.
    wxBoxSizer* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    SetAutoLayout(true);
    frameSizer->SetSizeHints(this);
}

// What each control does, and its shortcut where it has one.
void DicerWindow::AddToolTips(const Controls& c)
{
    // A local table of control and tip pairs, applied in one loop below; each control in it must
    // already exist.
    const struct
    {
        wxWindow* control;
        wxString tip;
    } tips[] = {
        {resultsBox, "One line per roll: its total, then its dice.\nChoose a line to see it whole below the roll."},
        {c.sum, "The totals of all the rolls added up"},
        {c.sort, "List the results highest total first"},
        {c.reversed, "With Sort, list the lowest total first"},
        {diceSpin, wxString::Format("How many dice each roll rolls, 0 to %lld",
                                    static_cast<long long>(RollFields::kMaxDice))},
        {c.modifier, wxString::Format("Added to each roll's total, -%d to %d; a minus sign takes it away",
                                      RollFields::kMaxModifier, RollFields::kMaxModifier)},
        {c.dropCheck, "Leave the lowest or highest dice out of each roll's total"},
        {c.low, "Leave out the lowest dice"},
        {c.high, "Leave out the highest dice"},
        {c.dropCount, "How many dice to leave out"},
        {c.rolls, wxString::Format("How many times to make the roll in use, typed or not, 0 to %lld",
                                   static_cast<long long>(RollFields::kMaxRolls))},
        {rollLabelCtrl, "The roll as text. Drag it into a QuickRoll window to add the roll there."},
        {c.picture, "Drag the die into a QuickRoll window to add the roll there."},
        {c.resultText, "The result chosen in the list, whole"},
        {c.roll, "Roll the dice (Ctrl+R)"},
        {c.add, "Keep this roll in the saved rolls (Ctrl+A)"},
        {c.probability, "Show how likely every total of the fields' dice and modifier is (Ctrl+P).\nIts table "
                        "leaves out the drop clause and the number of rolls;\nRolls > Distribution (Ctrl+D) "
                        "gives the whole roll."},
        {c.remove, "Take the chosen saved roll out of the list (Ctrl+E)"},
        {sidesBox, "The type of dice: a number of sides or a custom die.\nThe Custom menu creates, edits, deletes "
                   "and restores dice."},
        {saveBox, "The rolls you keep. Choose one to put it in use;\nAdd (Ctrl+A) keeps the roll in use, "
                  "Remove (Ctrl+E) takes the chosen one out."},
    };
    for (const auto& entry : tips)
        entry.control->SetToolTip(entry.tip);
}

// FindWindow searches the panel and its descendants by id; an id with no control does nothing,
// which is why labels such as the modifier's carry ids of their own.
void DicerWindow::EnableControl(int id, bool enable)
{
    if (wxWindow* control = panel->FindWindow(id))
        control->Enable(enable);
}

// Unchecks a check box together with the field it is bound to.
void DicerWindow::UncheckBox(int id, bool& field)
{
    // The field and the box change together because the validator only copies on a transfer:
    // without SetValue the box would go on showing a check the field no longer has. SetValue sends
    // no checkbox event, so OnDropCheck and the others do not run.
    field = false;
    if (wxCheckBox* box = dynamic_cast<wxCheckBox*>(panel->FindWindow(id)))
        box->SetValue(false);
}

// Closes this window only: QuickRoll windows stay open and keep the program running.
void DicerWindow::OnClose(wxCommandEvent&)
{
    // Forces the close, so it cannot be vetoed; the program keeps running while any other
    // top-level window remains.
    Close(true);
}

// Ends the program: every other top-level window goes first, once each
// QuickRoll window with unsaved changes was asked about them.
void DicerWindow::OnQuit(wxCommandEvent&)
{
    // When this answers no, nothing is closed and every window stays open.
    if (!MayCloseQuickRollWindows())
        return;
    // The other windows go first, so that closing this one leaves no top-level window: the toolkit
    // then ends the main loop, and DicerApp::OnExit saves the custom dice.
    DestroyOtherTopLevelWindows(this);
    Close(true);
}
