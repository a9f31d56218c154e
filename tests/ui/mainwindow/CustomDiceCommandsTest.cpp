// The main window's Custom menu: creating a die in the editor, editing a
// registered die through a copy, deleting one, and the menu items following
// the dice-type list. Created dice outlive the program through its file.

#include "EditorDriver.h"

#include "core/dice/CustomDiceManager.h"

#include <set>
#include <wx/ffile.h>

namespace
{
using Dialog = CustomDiceDialog;

std::vector<wxString> ListedTypes(const MainWindowDriver& ui)
{
    const wxArrayString names = ui.Types().GetStrings();
    return std::vector<wxString>(names.begin(), names.end());
}

bool IsListed(const MainWindowDriver& ui, const wxString& name)
{
    return ui.Types().FindString(name, true) != wxNOT_FOUND;
}

// Sets every slot's value (or text) in turn.
void SetSlotValues(const EditorDriver& editor, const std::vector<wxString>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
    {
        editor.SelectSlot(int(i));
        editor.SetText(Dialog::ID_VALUE, values[i]);
    }
}

// The distinct totals of `rolls` rolls of the window's roll.
std::set<wxString> Outcomes(const MainWindowDriver& ui, DicerWindow* window, int rolls)
{
    ui.SetText(DicerWindow::ID_ROLLS, wxString::Format("%d", rolls));
    ui.Roll();
    std::set<wxString> seen;
    for (const wxString& line : ui.Lines())
        seen.insert(window->GetRoll().IsTextRoll() ? line : line.BeforeFirst(' '));
    return seen;
}
} // namespace

class CustomDiceCommandsTest : public ProgramTest
{
protected:
    void Start(const std::string& rolls = std::string())
    {
        if (!rolls.empty())
        {
            wxFFile file(Path("rolls"), "w");
            ASSERT_TRUE(file.IsOpened() && file.Write(wxString(rolls)));
        }
        StartProgram();
    }
    MainWindowDriver ui() const { return MainWindowDriver(window); }

    // Creates a die through the Custom menu: the editor named so, with
    // these slot values (texts for a text table), confirmed with OK.
    void Create(const wxString& longName, const wxString& name, bool textTable,
                const std::vector<wxString>& values)
    {
        wxTEST_DIALOG(ui().Command(DicerWindow::ID_CREATE_CUSTOM),
                      ExpectEditor([&](CustomDiceDialog& dialog, EditorDriver& editor) {
                          EXPECT_EQ(dialog.GetTitle(), "Create Custom Dice");
                          EXPECT_EQ(dialog.GetParent(), window);
                          editor.SetText(Dialog::ID_LONG_NAME, longName);
                          editor.SetText(Dialog::ID_NAME, name);
                          editor.ChooseType(textTable);
                          for (size_t i = 0; i < values.size(); ++i)
                              editor.Click(Dialog::ID_ADD);
                          SetSlotValues(editor, values);
                          editor.Click(wxID_OK);
                          return dialog.GetReturnCode();
                      }));
    }
};

TEST_F(CustomDiceCommandsTest, CreatedDieIsListedAndRolls)
{
    Start();
    Create("Coin", "C", false, {"1", "2"});
    std::vector<wxString> expected = {"4", "6", "8", "10", "12", "20", "100", "Shadowrun", "Fudge", "Coin"};
    EXPECT_EQ(ListedTypes(ui()), expected);
    EXPECT_EQ(ui().Types().GetStringSelection(), "4") << "the chosen type stays";
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d4");

    ui().ChooseType("Coin");
    EXPECT_EQ(window->GetRollLabel(), "1 of 1dC");
    EXPECT_EQ(Outcomes(ui(), window, 100), (std::set<wxString>{"1", "2"}));

    // Cancel registers nothing.
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_CREATE_CUSTOM),
                  ExpectEditor([](CustomDiceDialog&, EditorDriver& editor) {
                      editor.SetText(Dialog::ID_LONG_NAME, "Dropped");
                      editor.Click(Dialog::ID_ADD);
                      return int(wxID_CANCEL);
                  }));
    EXPECT_EQ(ListedTypes(ui()), expected);
    EXPECT_FALSE(CustomDiceManager::Get().FindByLongName("Dropped"));
}

// The editor works on a copy that OK assigns over the registered die, so a
// roll that already holds the die rolls it as edited; Cancel changes nothing.
TEST_F(CustomDiceCommandsTest, EditingChangesRollsThatHoldTheDie)
{
    Start();
    DiceRoll held;
    ASSERT_TRUE(held.Parse("4dF"));
    CustomDice* fudge = held.customDie.Get();
    ui().ChooseType("Fudge");
    ASSERT_EQ(window->GetRollLabel(), "1 of 4dF");

    wxTEST_DIALOG(ui().Command(DicerWindow::ID_EDIT_CUSTOM),
                  ExpectEditor([&](CustomDiceDialog& dialog, EditorDriver& editor) {
                      EXPECT_EQ(dialog.GetTitle(), "Edit Custom Dice 'Fudge'");
                      editor.SetText(Dialog::ID_LONG_NAME, "Fate");
                      SetSlotValues(editor, {"5", "5", "5"});
                      // The registered die is untouched while the editor is open.
                      EXPECT_EQ(fudge->GetLongName(), "Fudge");
                      EXPECT_EQ(fudge->slots[0].value, -1);
                      editor.Click(wxID_OK);
                      return dialog.GetReturnCode();
                  }));
    EXPECT_EQ(held.Roll(), 20);
    EXPECT_EQ(CustomDiceManager::Get().FindByLongName("Fate").Get(), fudge) << "the same die, changed";
    EXPECT_FALSE(IsListed(ui(), "Fudge"));
    EXPECT_EQ(ui().Types().GetStringSelection(), "Fate") << "the chosen type follows the new name";
    EXPECT_EQ(window->GetRollLabel(), "1 of 4dF");
    EXPECT_EQ(Outcomes(ui(), window, 5), std::set<wxString>{"20"});

    wxTEST_DIALOG(ui().Command(DicerWindow::ID_EDIT_CUSTOM),
                  ExpectEditor([](CustomDiceDialog& dialog, EditorDriver& editor) {
                      EXPECT_EQ(dialog.GetTitle(), "Edit Custom Dice 'Fate'");
                      editor.SetText(Dialog::ID_MODIFIER, "3");
                      editor.SetText(Dialog::ID_LONG_NAME, "Other");
                      return int(wxID_CANCEL);
                  }));
    EXPECT_EQ(held.Roll(), 20);
    EXPECT_EQ(fudge->GetLongName(), "Fate");
}

// Choosing the die itself as a slot's nested die, then OK: the registered
// die re-rolls itself on that slot and holds no count on itself.
TEST_F(CustomDiceCommandsTest, EditedDieCanNestItself)
{
    Start();
    ui().ChooseType("Shadowrun");
    RefPtr<CustomDice> shadowrun = CustomDiceManager::Get().FindByLongName("Shadowrun");
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_EDIT_CUSTOM),
                  ExpectEditor([](CustomDiceDialog& dialog, EditorDriver& editor) {
                      editor.SelectSlot(0);
                      editor.ChooseNested("Shadowrun");
                      EXPECT_EQ(editor.Lines()[0], "1 chance of 1 + roll Shadowrun");
                      editor.Click(wxID_OK);
                      return dialog.GetReturnCode();
                  }));
    for (size_t i : {size_t(0), size_t(5)})
    {
        EXPECT_EQ(shadowrun->slots[i].nested, shadowrun.Get()) << i;
        EXPECT_FALSE(shadowrun->slots[i].nestedRef) << i;
    }
    // Only 2 to 5 end a roll now: every total is 2..5 plus some 1s and 6s.
    for (const wxString& total : Outcomes(ui(), window, 200))
    {
        long value = 0;
        ASSERT_TRUE(total.ToLong(&value));
        EXPECT_GE(value, 2);
    }
}

// A new die offers itself, under the name typed, to its own possibilities:
// one that rolls again on its highest face needs no second visit.
TEST_F(CustomDiceCommandsTest, NewDieCanNestItselfBeforeItIsSaved)
{
    Start();
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_CREATE_CUSTOM),
                  ExpectEditor([](CustomDiceDialog& dialog, EditorDriver& editor) {
                      editor.SetText(Dialog::ID_LONG_NAME, "Boom");
                      editor.SetText(Dialog::ID_NAME, "B");
                      editor.Click(Dialog::ID_ADD);
                      editor.Click(Dialog::ID_ADD);
                      editor.SelectSlot(1);
                      EXPECT_EQ(editor.Choices().back(), "Boom");
                      editor.ChooseNested("Boom");
                      EXPECT_EQ(editor.Lines()[1], "1 chance of 2 + roll Boom");
                      // Renamed, the slot keeps the die and the choice shows it.
                      editor.SetText(Dialog::ID_LONG_NAME, "Kaboom");
                      EXPECT_EQ(editor.Lines()[1], "1 chance of 2 + roll Kaboom");
                      EXPECT_EQ(editor.Nested().GetStringSelection(), "Kaboom");
                      editor.Click(wxID_OK);
                      return dialog.GetReturnCode();
                  }));
    RefPtr<CustomDice> boom = CustomDiceManager::Get().FindByLongName("Kaboom");
    ASSERT_TRUE(boom);
    EXPECT_EQ(boom->slots[1].nested, boom.Get());
    EXPECT_FALSE(boom->slots[1].nestedRef);
    // A 2 rolls again and adds: no total is 2.
    ui().ChooseType("Kaboom");
    const std::set<wxString> outcomes = Outcomes(ui(), window, 200);
    EXPECT_EQ(outcomes.count("2"), 0u);
    EXPECT_EQ(outcomes.count("1"), 1u);
    EXPECT_EQ(outcomes.count("3"), 1u);
}

TEST_F(CustomDiceCommandsTest, DeletingTheChosenDieMovesTheChoiceToTheFirstDie)
{
    Start();
    DiceRoll held;
    ASSERT_TRUE(held.Parse("2dShadowrun"));
    ui().ChooseType("Shadowrun");
    const long question = wxYES_NO | wxNO_DEFAULT | wxICON_WARNING;
    const wxString asked = "Are you sure you want to delete the custom die 'Shadowrun'?";

    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DELETE_CUSTOM),
                  ExpectMessageBox(window, "Delete Custom Dice?", asked, question, wxID_NO));
    EXPECT_TRUE(IsListed(ui(), "Shadowrun"));
    EXPECT_EQ(window->GetRollLabel(), "1 of 1dShadowrun");

    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DELETE_CUSTOM),
                  ExpectMessageBox(window, "Delete Custom Dice?", asked, question, wxID_YES));
    EXPECT_FALSE(IsListed(ui(), "Shadowrun"));
    EXPECT_FALSE(CustomDiceManager::Get().FindByLongName("Shadowrun"));
    EXPECT_EQ(ui().Types().GetStringSelection(), "4");
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d4");
    EXPECT_GT(held.Roll(), 0) << "a roll holding the deleted die still rolls it";

    // Deleting a die that is not the chosen one leaves the choice alone.
    ui().ChooseType("6");
    ASSERT_TRUE(ui().Types().SetStringSelection("Fudge"));
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DELETE_CUSTOM),
                  ExpectMessageBox(window, "Delete Custom Dice?",
                                   "Are you sure you want to delete the custom die 'Fudge'?", question, wxID_YES));
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d6");

    // With every die gone the choice falls back to "4", an ordinary d4.
    while (ui().Types().GetCount() > 0)
    {
        const wxString name = ui().Types().GetString(0);
        ui().ChooseType(name);
        wxTEST_DIALOG(ui().Command(DicerWindow::ID_DELETE_CUSTOM),
                      ExpectMessageBox(window, "Delete Custom Dice?",
                                       "Are you sure you want to delete the custom die '" + name + "'?", question,
                                       wxID_YES));
    }
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d4");
    EXPECT_FALSE(ui().IsMenuEnabled(DicerWindow::ID_EDIT_CUSTOM));
    EXPECT_FALSE(ui().IsMenuEnabled(DicerWindow::ID_DELETE_CUSTOM));
}

// Edit and Delete act on the chosen type, so they are offered only while
// the dice-type list has a selection; without one they do nothing.
TEST_F(CustomDiceCommandsTest, EditAndDeleteFollowTheListSelection)
{
    Start("1 of 3d7\n");
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_EDIT_CUSTOM));
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_DELETE_CUSTOM));

    ui().ChooseSaved(0); // seven sides: no such type in the list
    ASSERT_EQ(ui().Types().GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(ui().IsMenuEnabled(DicerWindow::ID_EDIT_CUSTOM));
    EXPECT_FALSE(ui().IsMenuEnabled(DicerWindow::ID_DELETE_CUSTOM));
    // No dialog opens: the harness fails a test on any unexpected one.
    ui().Command(DicerWindow::ID_EDIT_CUSTOM);
    ui().Command(DicerWindow::ID_DELETE_CUSTOM);
    EXPECT_EQ(ui().Types().GetCount(), 9u);

    ui().ChooseType("Fudge");
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_EDIT_CUSTOM));
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_DELETE_CUSTOM));
}

// Created dice are written to "CustomDice.xml" at exit and read back at the
// next start, in a second lifetime of the program in the same directory.
TEST_F(CustomDiceCommandsTest, CreatedDiceSurviveARestart)
{
    Start();
    Create("Coin", "C", true, {"Heads", "Tails"});
    Create("Pair", "P", false, {"2", "4"});
    StopProgram();
    ASSERT_TRUE(wxFileName::FileExists(Path("CustomDice.xml")));

    StartProgram();
    EXPECT_TRUE(IsListed(ui(), "Coin"));
    EXPECT_TRUE(IsListed(ui(), "Pair"));
    ui().ChooseType("Coin");
    EXPECT_EQ(window->GetRollLabel(), "1 of Coin");
    EXPECT_EQ(Outcomes(ui(), window, 100), (std::set<wxString>{"Heads", "Tails"}));
    ui().ChooseType("Pair");
    EXPECT_EQ(window->GetRollLabel(), "100 of 1dP");
    EXPECT_EQ(Outcomes(ui(), window, 100), (std::set<wxString>{"2", "4"}));
}

// Restore Standard Dice brings back a deleted d6 in its old place, and
// leaves the user's own dice and those present alone.
TEST_F(CustomDiceCommandsTest, RestoreStandardDiceBringsBackADeletedD6)
{
    Start();
    Create("Coin", "C", false, {"0", "1"});
    const std::vector<wxString> before = ListedTypes(ui());
    ui().ChooseType("6");
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DELETE_CUSTOM),
                  ExpectMessageBox(window, "Delete Custom Dice?", "Are you sure you want to delete the custom die '6'?",
                                   wxYES_NO | wxNO_DEFAULT | wxICON_WARNING, wxID_YES));
    ASSERT_FALSE(IsListed(ui(), "6"));

    ui().Command(DicerWindow::ID_RESTORE_STANDARD);
    EXPECT_EQ(ListedTypes(ui()), before);
    ui().ChooseType("6");
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d6");
    const std::set<wxString> outcomes = Outcomes(ui(), window, 300);
    EXPECT_EQ(outcomes, (std::set<wxString>{"1", "2", "3", "4", "5", "6"}));

    // Nothing missing: nothing changes.
    ui().Command(DicerWindow::ID_RESTORE_STANDARD);
    EXPECT_EQ(ListedTypes(ui()), before);
}
