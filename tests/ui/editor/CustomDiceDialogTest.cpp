// The custom dice editor as the user drives it: a new die, adding, removing
// and moving slots, typing chances, switching the die type, nested dice, the
// test rolls and every refusal of OK.

#include "AccessibleText.h"
#include "EditorDriver.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/CustomDiceManager.h"

#include <cstdlib>
#include <map>
#include <set>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>

namespace
{
using Dialog = CustomDiceDialog;

std::vector<wxString> Names(bool includeTextTables)
{
    wxArrayString names;
    names.Add(wxString());
    CustomDiceManager::Get().GetLongNames(names, includeTextTables);
    return std::vector<wxString>(names.begin(), names.end());
}

// What the nested-die choice offers a die not yet registered: the
// registered dice, then the die itself under its name.
std::vector<wxString> NamesWithNewDie(bool includeTextTables, const wxString& newDie = "NewDice")
{
    std::vector<wxString> names = Names(includeTextTables);
    names.push_back(newDie);
    return names;
}

RefPtr<CustomDice> Registered(const wxString& longName)
{
    return CustomDiceManager::Get().FindByLongName(longName);
}
} // namespace

// The program runs (the registry, the main window as the editor's parent);
// each test opens the editor on a die, shown for real.
class CustomDiceDialogTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
        std::srand(7);
    }
    void TearDown() override
    {
        CloseEditor();
        ProgramTest::TearDown();
    }

    EditorDriver Open(RefPtr<CustomDice> die, bool creating)
    {
        CloseEditor();
        dialog = new CustomDiceDialog(window, die, creating);
        dialog->Show();
        EXPECT_TRUE(WaitFor([this] { return dialog->IsShownOnScreen(); }));
        return EditorDriver(*dialog);
    }
    EditorDriver OpenNew()
    {
        edited = RefPtr<CustomDice>(new CustomDice(wxString(), 0));
        return Open(edited, true);
    }
    // A copy of a registered die, as the main window's edit command hands it in.
    EditorDriver OpenCopyOf(const wxString& longName)
    {
        edited = Registered(longName)->Clone();
        return Open(edited, false);
    }
    void CloseEditor()
    {
        if (!dialog)
            return;
        dialog->Destroy();
        EXPECT_TRUE(WaitFor([this] { return !wxTopLevelWindows.Find(dialog); }));
        dialog = nullptr;
    }

    // Clicks OK; expects the box when a caption is given, else that OK ends the dialog.
    void PressOk(const EditorDriver& editor, const char* caption = nullptr, const char* message = nullptr)
    {
        dialog->SetReturnCode(wxID_NONE);
        if (caption)
        {
            wxTEST_DIALOG(editor.Click(wxID_OK), ExpectMessageBox(dialog, caption, message));
            EXPECT_TRUE(dialog->IsShown()) << "a refusal leaves the dialog open";
            EXPECT_NE(dialog->GetReturnCode(), wxID_OK);
        }
        else
        {
            editor.Click(wxID_OK);
            EXPECT_FALSE(dialog->IsShown());
            EXPECT_EQ(dialog->GetReturnCode(), wxID_OK);
        }
    }

    wxTextCtrl& Focus(const EditorDriver& editor, int id)
    {
        wxTextCtrl& text = editor.Text(id);
        EXPECT_TRUE(FocusForKeys(text));
        return text;
    }

    CustomDiceDialog* dialog = nullptr;
    RefPtr<CustomDice> edited;
};

TEST_F(CustomDiceDialogTest, NewDieOpensWithItsDefaults)
{
    const EditorDriver ui = OpenNew();
    EXPECT_EQ(dialog->GetTitle(), "Create Custom Dice");
    EXPECT_EQ(ui.Text(Dialog::ID_LONG_NAME).GetValue(), "NewDice");
    EXPECT_EQ(ui.Text(Dialog::ID_NAME).GetValue(), "New");
    EXPECT_EQ(ui.Text(Dialog::ID_BASE).GetValue(), "0");
    EXPECT_EQ(ui.Text(Dialog::ID_MODIFIER).GetValue(), "0");
    EXPECT_TRUE(ui.Radio(Dialog::ID_NUMERIC).GetValue());
    EXPECT_FALSE(ui.Radio(Dialog::ID_TEXT).GetValue());
    EXPECT_EQ(ui.Lines(), std::vector<wxString>{""});
    // The registered dice, then the new die itself, which may roll itself.
    EXPECT_EQ(ui.Choices(), NamesWithNewDie(false));
    EXPECT_EQ(ui.Nested().GetSelection(), 0);
    for (int id : {Dialog::ID_CHANCE, Dialog::ID_VALUE, Dialog::ID_NESTED, Dialog::ID_REMOVE, Dialog::ID_MOVE_UP,
                   Dialog::ID_MOVE_DOWN, Dialog::ID_TEST_ONE})
        EXPECT_FALSE(ui.IsEnabled(id)) << id;
    for (int id : {Dialog::ID_ADD, Dialog::ID_TEST_ALL, Dialog::ID_MODIFIER})
        EXPECT_TRUE(ui.IsEnabled(id)) << id;
    EXPECT_TRUE(ui.Text(Dialog::ID_RESULT).HasFlag(wxTE_READONLY));
    // Assistive tools announce each field by its label.
    EXPECT_EQ(AccessibleFieldNames(*dialog),
              (std::vector<std::string>{"Dice Name", "Base Roll", "Short Name", "Modifier", "Possibilities", "Chances",
                                        "Value", "Nested dice", "Test result"}));

    // The fields already reached the die.
    EXPECT_EQ(edited->GetLongName(), "NewDice");
    EXPECT_EQ(edited->GetName(), "New");
    EXPECT_EQ(edited->baseProb, 0u);
    EXPECT_EQ(edited->modifier, 0);

    // Resizable, opened at its minimum size, centred on the main window.
    EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog->GetSize(), dialog->GetMinSize());
    const wxPoint over = window->GetScreenRect().GetPosition() + window->GetSize() / 2;
    const wxPoint centre = dialog->GetScreenRect().GetPosition() + dialog->GetSize() / 2;
    EXPECT_LE(std::abs(over.x - centre.x), 1);
    EXPECT_LE(std::abs(over.y - centre.y), 1);
}

TEST_F(CustomDiceDialogTest, EditedDieShowsItsFieldsAndSlots)
{
    const EditorDriver ui = OpenCopyOf("Fudge");
    EXPECT_EQ(dialog->GetTitle(), "Edit Custom Dice 'Fudge'");
    EXPECT_EQ(ui.Text(Dialog::ID_LONG_NAME).GetValue(), "Fudge");
    EXPECT_EQ(ui.Text(Dialog::ID_NAME).GetValue(), "F");
    EXPECT_EQ(ui.Text(Dialog::ID_BASE).GetValue(), "3");
    EXPECT_EQ(ui.Lines(), (std::vector<wxString>{"1 chance of -1", "1 chance of 0", "1 chance of 1", ""}));
    EXPECT_EQ(ui.Choices(), Names(false));

    // The title keeps the name the die had.
    ui.SetText(Dialog::ID_LONG_NAME, "Fate");
    EXPECT_EQ(edited->GetLongName(), "Fate");
    EXPECT_EQ(dialog->GetTitle(), "Edit Custom Dice 'Fudge'");
}

// The toolkit moves the bound fields into the controls once more when the
// dialog is shown. On GTK that raises a text change in each text field,
// and the handlers the changes run leave the nested-die choice filled and
// the list ending in its empty line.
TEST_F(CustomDiceDialogTest, ShowingTheDialogReportsTheFieldsAsChanged)
{
    for (bool creating : {true, false})
    {
        SCOPED_TRACE(creating ? "new die" : "edited die");
        RefPtr<CustomDice> die = creating ? RefPtr<CustomDice>(new CustomDice(wxString(), 0))
                                          : Registered("Shadowrun")->Clone();
        CustomDiceDialog built(window, die, creating);
        std::map<int, int> changes;
        built.Bind(wxEVT_TEXT, [&changes](wxCommandEvent& event) {
            ++changes[event.GetId()];
            event.Skip();
        });
        built.Show();
        ASSERT_TRUE(WaitFor([&] { return built.IsShownOnScreen(); }));
        EXPECT_EQ(changes, (std::map<int, int>{{Dialog::ID_LONG_NAME, 1},
                                              {Dialog::ID_NAME, 1},
                                              {Dialog::ID_BASE, 1},
                                              {Dialog::ID_MODIFIER, 1},
                                              {Dialog::ID_CHANCE, 1},
                                              {Dialog::ID_VALUE, 1}}));
        const EditorDriver ui(built);
        EXPECT_EQ(ui.Choices(), creating ? NamesWithNewDie(false) : Names(false));
        EXPECT_EQ(ui.Lines().back(), "");
        EXPECT_EQ(ui.Slots().GetSelection(), wxNOT_FOUND);
        built.Hide();
    }
}

TEST_F(CustomDiceDialogTest, AddCountsUpAndInsertsBeforeTheSelectedSlot)
{
    const EditorDriver ui = OpenNew();
    for (int i = 0; i < 3; ++i)
        ui.Click(Dialog::ID_ADD);
    EXPECT_EQ(ui.Lines(), (std::vector<wxString>{"1 chance of 1", "1 chance of 2", "1 chance of 3", ""}));
    EXPECT_EQ(ui.Text(Dialog::ID_BASE).GetValue(), "3");
    EXPECT_EQ(ui.Slots().GetSelection(), 3) << "the empty line stays selected";
    EXPECT_FALSE(ui.IsEnabled(Dialog::ID_CHANCE));

    ui.SelectSlot(0);
    EXPECT_FALSE(ui.IsEnabled(Dialog::ID_MOVE_UP));
    EXPECT_TRUE(ui.IsEnabled(Dialog::ID_MOVE_DOWN));
    ui.Click(Dialog::ID_ADD);
    EXPECT_EQ(ui.Lines(),
              (std::vector<wxString>{"1 chance of 4", "1 chance of 1", "1 chance of 2", "1 chance of 3", ""}));
    EXPECT_EQ(ui.Slots().GetSelection(), 1);
    EXPECT_TRUE(ui.IsEnabled(Dialog::ID_MOVE_UP));
    EXPECT_EQ(ui.Text(Dialog::ID_VALUE).GetValue(), "1") << "the selected slot is still shown";
    EXPECT_EQ(ui.Text(Dialog::ID_BASE).GetValue(), "4");
}

TEST_F(CustomDiceDialogTest, RemoveAndMoveKeepTheBaseAndTheSelection)
{
    RefPtr<CustomDice> die(new CustomDice("Steps", 0));
    for (unsigned chance : {1u, 2u, 3u})
        die->AddSlot(chance, chance * 10, RefPtr<CustomDice>());
    const EditorDriver ui = Open(die, false);
    EXPECT_EQ(ui.Text(Dialog::ID_BASE).GetValue(), "6");

    ui.SelectSlot(1);
    ui.Click(Dialog::ID_REMOVE);
    EXPECT_EQ(ui.Lines(), (std::vector<wxString>{"1 chance of 10", "3 chances of 30", ""}));
    EXPECT_EQ(ui.Text(Dialog::ID_BASE).GetValue(), "4");
    EXPECT_EQ(ui.Slots().GetSelection(), 1);

    ui.Click(Dialog::ID_MOVE_UP);
    EXPECT_EQ(ui.Lines(), (std::vector<wxString>{"3 chances of 30", "1 chance of 10", ""}));
    EXPECT_EQ(ui.Slots().GetSelection(), 0);
    ui.Click(Dialog::ID_MOVE_DOWN);
    EXPECT_EQ(ui.Slots().GetSelection(), 1);
    EXPECT_FALSE(ui.IsEnabled(Dialog::ID_MOVE_DOWN));

    // A base smaller than the removed chance stops at 0.
    ui.SetText(Dialog::ID_BASE, "2");
    ui.SelectSlot(1);
    ui.Click(Dialog::ID_REMOVE);
    EXPECT_EQ(ui.Text(Dialog::ID_BASE).GetValue(), "0");
    EXPECT_EQ(die->baseProb, 0u);
    EXPECT_EQ(ui.Lines(), (std::vector<wxString>{"1 chance of 10", ""}));

    // Removing the only slot leaves nothing selected.
    ui.SelectSlot(0);
    ui.Click(Dialog::ID_REMOVE);
    EXPECT_EQ(ui.Lines(), std::vector<wxString>{""});
    EXPECT_EQ(ui.Slots().GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(ui.IsEnabled(Dialog::ID_REMOVE));
}

TEST_F(CustomDiceDialogTest, TypedChancesOfZeroNothingOrAFractionReadAsOne)
{
    const EditorDriver ui = OpenNew();
    ui.Click(Dialog::ID_ADD);
    ui.SelectSlot(0);
    wxTextCtrl& chance = Focus(ui, Dialog::ID_CHANCE);
    wxUIActionSimulator sim;
    struct Case
    {
        const char* typed; // "" presses Backspace
        const char* shown;
        const char* line;
    };
    const Case cases[] = {
        {"0", "0", "1 chance of 1"},
        {"", "", "1 chance of 1"},
        {"1.5", "1.5", "1 chance of 1"},
        {"1x2", "12", "12 chances of 1"}, // letters are refused as they are typed
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ui.SetText(Dialog::ID_CHANCE, "7");
        ASSERT_EQ(ui.Lines()[0], "7 chances of 1");
        chance.SelectAll();
        if (*c.typed)
            ASSERT_TRUE(sim.Text(c.typed));
        else
            sim.Char(WXK_BACK);
        WaitFor([&] { return chance.GetValue() == c.shown && ui.Lines()[0] == c.line; });
        EXPECT_EQ(chance.GetValue(), c.shown);
        EXPECT_EQ(ui.Lines()[0], c.line);
    }
}

TEST_F(CustomDiceDialogTest, TypedNamesAndValuesKeepOnlyWhatTheirFieldTakes)
{
    const EditorDriver ui = OpenNew();
    ui.Click(Dialog::ID_ADD);
    ui.SelectSlot(0);
    wxUIActionSimulator sim;
    struct Case
    {
        int id;
        bool text; // the die type while typing
        const char* typed;
        const char* kept;
    };
    // Every typed text ends in a character the field takes, so once it is
    // there everything before it has been dealt with.
    const Case cases[] = {
        {Dialog::ID_NAME, false, "a-b c!9", "abc9"},
        {Dialog::ID_LONG_NAME, false, "A b-c!9", "A b-c!9"},
        {Dialog::ID_MODIFIER, false, "x-2y5", "-25"},
        {Dialog::ID_VALUE, false, "x-2y5", "-25"},
        {Dialog::ID_VALUE, true, "x-2 y5", "x-2 y5"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        ui.ChooseType(c.text);
        wxTextCtrl& field = Focus(ui, c.id);
        field.SelectAll();
        ASSERT_TRUE(sim.Text(c.typed));
        WaitFor([&] { return field.GetValue() == c.kept; });
        EXPECT_EQ(field.GetValue(), c.kept);
    }
    EXPECT_EQ(edited->GetName(), "abc9");
    EXPECT_EQ(edited->GetLongName(), "A b-c!9");
    EXPECT_EQ(edited->slots[0].text, "x-2 y5");
    EXPECT_EQ(edited->slots[0].value, -25);
}

// Characters the custom dice file cannot hold never reach the die, however
// they come into a field: pasted, or set as a whole text.
TEST_F(CustomDiceDialogTest, PastedTextKeepsOnlyWhatTheFileCanHold)
{
    const EditorDriver ui = OpenNew();
    ui.Click(Dialog::ID_ADD);
    ui.SelectSlot(0);
    ui.ChooseType(true);

    wxTextCtrl& longName = ui.Text(Dialog::ID_LONG_NAME);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8("Bad\x01na\x1Fme")));
    wxTheClipboard->Close();
    ASSERT_TRUE(FocusForKeys(longName));
    longName.SelectAll();
    wxUIActionSimulator sim;
    sim.Char('V', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([&] { return edited->GetLongName() == "Badname"; })) << edited->GetLongName();
    EXPECT_EQ(longName.GetValue(), "Badname");

    ui.SetText(Dialog::ID_VALUE, wxString::FromUTF8("Gold\x02 \xEF\xBF\xBF[[1d6]]"));
    EXPECT_EQ(edited->slots[0].text, "Gold [[1d6]]");
    EXPECT_EQ(ui.Text(Dialog::ID_VALUE).GetValue(), "Gold [[1d6]]");
    ui.SetText(Dialog::ID_BASE, wxString::FromUTF8("[[x\x03]]"));
    ASSERT_NE(edited->GetBaseRoll(), nullptr);
    EXPECT_EQ(edited->GetBaseRoll()->Format(), "[[x]]");
}

TEST_F(CustomDiceDialogTest, SwitchingToTextAndBackKeepsTheValues)
{
    RefPtr<CustomDice> loot(new CustomDice("Loot", 0));
    loot->textTable = true;
    loot->AddTextSlot(1, "gold", RefPtr<CustomDice>());
    CustomDiceManager::Get().Add(loot);

    const EditorDriver ui = OpenNew();
    for (int i = 0; i < 3; ++i)
        ui.Click(Dialog::ID_ADD);
    ui.ChooseType(true);
    EXPECT_TRUE(edited->textTable);
    EXPECT_EQ(ui.Lines(), (std::vector<wxString>{"1 chance of '1'", "1 chance of '2'", "1 chance of '3'", ""}));
    EXPECT_FALSE(ui.IsEnabled(Dialog::ID_MODIFIER));
    EXPECT_EQ(ui.Choices(), NamesWithNewDie(true)) << "a table may nest tables";

    ui.SelectSlot(0);
    EXPECT_EQ(ui.Text(Dialog::ID_VALUE).GetValue(), "1");
    ui.ChooseNested("Loot");
    EXPECT_EQ(ui.Lines()[0], "1 chance of '1' + roll Loot");

    ui.ChooseType(false);
    EXPECT_FALSE(edited->textTable);
    EXPECT_EQ(ui.Lines(), (std::vector<wxString>{"1 chance of 1", "1 chance of 2", "1 chance of 3", ""}));
    EXPECT_TRUE(ui.IsEnabled(Dialog::ID_MODIFIER));
    EXPECT_EQ(ui.Choices(), NamesWithNewDie(false));
    EXPECT_FALSE(edited->slots[0].hasNested) << "an integer die cannot roll a text table";
    EXPECT_EQ(ui.Nested().GetSelection(), 0);
}

TEST_F(CustomDiceDialogTest, NestedDieIsChosenByNameAndTheDieItselfReRolls)
{
    const EditorDriver ui = OpenCopyOf("Shadowrun");
    RefPtr<CustomDice> registered = Registered("Shadowrun");
    EXPECT_EQ(ui.Lines()[5], "1 chance of 6 + roll Shadowrun");

    ui.SelectSlot(0);
    ui.ChooseNested("Shadowrun");
    EXPECT_EQ(ui.Lines()[0], "1 chance of 1 + roll Shadowrun");
    EXPECT_TRUE(edited->slots[0].hasNested);
    EXPECT_FALSE(edited->slots[0].nestedRef) << "the die holds no count on itself";

    ui.ChooseNested("Fudge");
    EXPECT_EQ(ui.Lines()[0], "1 chance of 1 + roll Fudge");
    EXPECT_EQ(edited->slots[0].nestedRef, Registered("Fudge"));

    // Typing elsewhere leaves the choice showing the selected slot's die.
    ui.SetText(Dialog::ID_NAME, "SR");
    EXPECT_EQ(ui.Nested().GetStringSelection(), "Fudge");
    ui.SetText(Dialog::ID_CHANCE, "2");
    EXPECT_EQ(ui.Lines()[0], "2 chances of 1 + roll Fudge");

    // The empty entry takes the nested die away.
    ui.ChooseNested("");
    EXPECT_EQ(ui.Lines()[0], "2 chances of 1");
    EXPECT_FALSE(edited->slots[0].hasNested);
}

// A slot may nest a die the registry no longer lists (it was deleted after
// the slot chose it). The choice still shows it, so that changing the
// slot's chance does not take it away.
TEST_F(CustomDiceDialogTest, NestedDieOutsideTheRegistryStaysWhileTheSlotChanges)
{
    RefPtr<CustomDice> gone = Registered("Fudge");
    RefPtr<CustomDice> die(new CustomDice("Holder", 0));
    die->AddSlot(1, 0, gone);
    CustomDiceManager::Get().Remove(gone->id);

    const EditorDriver ui = Open(die, false);
    ui.SelectSlot(0);
    EXPECT_EQ(ui.Nested().GetStringSelection(), "Fudge");
    ui.SetText(Dialog::ID_CHANCE, "3");
    EXPECT_EQ(ui.Lines()[0], "3 chances of roll Fudge");
    EXPECT_EQ(die->slots[0].nested, gone.Get());
}

TEST_F(CustomDiceDialogTest, OkRefusesWithCaptionAndMessage)
{
    struct Case
    {
        const char* what;
        bool creating;
        std::function<void(const EditorDriver&)> change;
        const char* caption;
        const char* message;
    };
    auto slotChances = [](std::vector<const char*> chances) {
        return [chances](const EditorDriver& ui) {
            for (size_t i = 0; i < chances.size(); ++i)
                ui.Click(Dialog::ID_ADD);
            for (size_t i = 0; i < chances.size(); ++i)
            {
                ui.SelectSlot(int(i));
                ui.SetText(Dialog::ID_CHANCE, chances[i]);
            }
        };
    };
    const Case cases[] = {
        {"a base roll naming the edited die", false,
         [](const EditorDriver& ui) { ui.SetText(Dialog::ID_BASE, "1dF"); }, "Bad base roll",
         "The base roll must not reference back to this custom die."},
        {"chances of 7 on base 6", true,
         [&](const EditorDriver& ui) {
             slotChances({"3", "4"})(ui);
             ui.SetText(Dialog::ID_BASE, "6");
         },
         "Bad base roll", "The base roll is too small for the chances listed."},
        {"a new die named like Fudge", true, [](const EditorDriver& ui) { ui.SetText(Dialog::ID_LONG_NAME, "fudge"); },
         "Duplicate name", "The chosen name is the same as another custom die, it must be unique."},
        {"a new die short-named like Fudge", true, [](const EditorDriver& ui) { ui.SetText(Dialog::ID_NAME, "f"); },
         "Duplicate short name", "The chosen short name is the same as another custom die, it must be unique."},
        {"a chance typed as -1", true,
         [&](const EditorDriver& ui) {
             slotChances({"-1"})(ui);
             ui.SetText(Dialog::ID_BASE, "2d6");
         },
         "Bad chances",
         "Each chance must be a number from 1 to 2147483647. A chance typed as a negative number reads as a larger "
         "one."},
        {"chances adding up past 32 bits", true,
         [&](const EditorDriver& ui) {
             slotChances({"2147483647", "2147483647", "2147483647"})(ui);
             ui.SetText(Dialog::ID_BASE, "4294967295");
         },
         "Bad chances", "The chances listed add up to more than 4294967295."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const EditorDriver ui = c.creating ? OpenNew() : OpenCopyOf("Fudge");
        c.change(ui);
        PressOk(ui, c.caption, c.message);
    }

    // The same chances of 7 pass with a base roll, and so does an edited
    // die that takes a registered name.
    const EditorDriver created = OpenNew();
    slotChances({"3", "4"})(created);
    created.SetText(Dialog::ID_BASE, "2d6");
    PressOk(created);
    const EditorDriver edited = OpenCopyOf("Fudge");
    edited.SetText(Dialog::ID_LONG_NAME, "Shadowrun");
    PressOk(edited);
}

TEST_F(CustomDiceDialogTest, TestButtonsRollTheDieOrTheSelectedSlot)
{
    const EditorDriver ui = OpenCopyOf("Fudge");
    std::set<wxString> seen;
    for (int i = 0; i < 100; ++i)
    {
        ui.Click(Dialog::ID_TEST_ALL);
        seen.insert(ui.Result());
    }
    EXPECT_EQ(seen, (std::set<wxString>{"-1", "0", "1"}));

    ui.SelectSlot(0);
    for (int i = 0; i < 10; ++i)
    {
        ui.Click(Dialog::ID_TEST_ONE);
        EXPECT_EQ(ui.Result(), "-1");
    }
}

// An integer die whose nested die became a text table cannot roll: the
// test shows the error and the dialog goes on.
TEST_F(CustomDiceDialogTest, ARollingErrorIsShownAndTheEditorStaysOpen)
{
    RefPtr<CustomDice> turned(new CustomDice("Turned", 0));
    turned->AddSlot(1, 1, RefPtr<CustomDice>());
    RefPtr<CustomDice> die(new CustomDice("Outer", 0));
    die->AddSlot(1, 1, turned);
    turned->textTable = true;

    const EditorDriver ui = Open(die, false);
    ui.SelectSlot(0);
    for (int id : {Dialog::ID_TEST_ALL, Dialog::ID_TEST_ONE})
    {
        SCOPED_TRACE(id);
        wxTEST_DIALOG(ui.Click(id), ExpectMessageBox(dialog, "Error", "Invalid integer roll on text table"));
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(ui.Result(), "");
    }
    ui.ChooseNested("");
    ui.Click(Dialog::ID_TEST_ONE);
    EXPECT_EQ(ui.Result(), "1");
}

// Tab follows the layout: the fields row by row, the list and its buttons,
// the chosen possibility with its nested die, the tests, OK and Cancel.
// Every control says what it does; the nested-die choice has its label.
TEST_F(CustomDiceDialogTest, TabFollowsTheLayoutAndEveryControlSaysWhatItDoes)
{
    const EditorDriver ui = OpenNew();
    for (int i = 0; i < 3; ++i)
        ui.Click(Dialog::ID_ADD);
    ui.SelectSlot(1); // every button enabled
    const auto control = [this](int id) { return dialog->FindWindow(id); };
    const std::vector<NamedControl> order = {
        {control(Dialog::ID_LONG_NAME), "Dice Name"}, {control(Dialog::ID_BASE), "Base Roll"},
        {control(Dialog::ID_NAME), "Short Name"},     {control(Dialog::ID_MODIFIER), "Modifier"},
        // A group of radio buttons takes one Tab, at its chosen one.
        {control(Dialog::ID_NUMERIC), "Numeric"},     {control(Dialog::ID_SLOTS), "Possibilities"},
        {control(Dialog::ID_ADD), "Add"},             {control(Dialog::ID_REMOVE), "Remove"},
        {control(Dialog::ID_MOVE_UP), "Move Up"},     {control(Dialog::ID_MOVE_DOWN), "Move Down"},
        {control(Dialog::ID_CHANCE), "Chances"},      {control(Dialog::ID_VALUE), "Value"},
        {control(Dialog::ID_NESTED), "Nested dice"},  {control(Dialog::ID_TEST_ALL), "Test All"},
        {control(Dialog::ID_TEST_ONE), "Test One"},   {control(Dialog::ID_RESULT), "Test result"},
        {control(wxID_OK), "OK"},                     {control(wxID_CANCEL), "Cancel"},
    };
    std::vector<std::string> expected;
    for (const NamedControl& named : order)
        expected.push_back(named.second);
    EXPECT_EQ(WalkWithTab(order, order.size() - 1), expected);

    for (wxWindow* child : dialog->GetChildren())
    {
        if (dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxStaticBox*>(child))
            continue;
        SCOPED_TRACE(testing::Message() << wxString(child->GetClassInfo()->GetClassName()).utf8_str() << " " << child->GetId());
        EXPECT_FALSE(child->GetToolTipText().empty());
    }
    // A label on the choice's left names it.
    const wxRect choice = control(Dialog::ID_NESTED)->GetScreenRect();
    bool labelled = false;
    for (wxWindow* child : dialog->GetChildren())
    {
        const wxStaticText* label = dynamic_cast<wxStaticText*>(child);
        const wxRect at = child->GetScreenRect();
        if (label && label->GetLabelText() == "Nested dice:")
            labelled = at.GetRight() < choice.GetLeft() && at.GetTop() < choice.GetBottom() &&
                       at.GetBottom() > choice.GetTop();
    }
    EXPECT_TRUE(labelled);
}
