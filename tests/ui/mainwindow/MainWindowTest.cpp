// The main window as the user drives it: typing into its fields, the roll
// label, the Roll command and its results, sorting, the saved rolls and their
// file across restarts, dice types, and errors that reach a command.

#include "ExpectMessageBox.h"
#include "AccessibleText.h"
#include "MainWindowDriver.h"

#include "core/dice/CustomDiceManager.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <wx/ffile.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/uiaction.h>

namespace
{
// The total a result line starts with.
long Total(const wxString& line)
{
    long total = 0;
    EXPECT_TRUE(line.BeforeFirst(' ').ToLong(&total)) << line;
    return total;
}

std::vector<long> Totals(const std::vector<wxString>& lines)
{
    std::vector<long> totals;
    for (const wxString& line : lines)
        totals.push_back(Total(line));
    return totals;
}

std::vector<wxString> Sorted(std::vector<wxString> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

} // namespace

class MainWindowTest : public ProgramTest
{
protected:
    // Starts the program, with a "rolls" file of these bytes when given.
    void Start(const std::string& rolls = std::string())
    {
        if (!rolls.empty())
            WriteBytes(Path("rolls"), rolls);
        StartProgram();
    }
    MainWindowDriver ui() const { return MainWindowDriver(window); }
};

TEST_F(MainWindowTest, OpensWithOneD4AtItsMinimumSize)
{
    Start();
    EXPECT_EQ(ui().Types().GetStringSelection(), "4");
    EXPECT_EQ(ui().Dice().GetValue(), 1);
    EXPECT_EQ(ui().Text(DicerWindow::ID_MODIFIER).GetValue(), "0");
    EXPECT_FALSE(ui().Check(DicerWindow::ID_DROP_CHECK).GetValue());
    EXPECT_TRUE(ui().Radio(DicerWindow::ID_DROP_LOW).GetValue());
    EXPECT_FALSE(ui().Radio(DicerWindow::ID_DROP_HIGH).GetValue());
    EXPECT_EQ(ui().Text(DicerWindow::ID_DROP_COUNT).GetValue(), "1");
    EXPECT_EQ(ui().Text(DicerWindow::ID_ROLLS).GetValue(), "1");
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d4");
    EXPECT_EQ(ui().Label().GetLabel(), "1 of 1d4");
    EXPECT_FALSE(ui().Check(DicerWindow::ID_SORT).GetValue());
    EXPECT_FALSE(ui().Check(DicerWindow::ID_REVERSED).GetValue());
    EXPECT_EQ(ui().Results().GetCount(), 0u);
    EXPECT_EQ(ui().Sum(), "");
    EXPECT_EQ(ui().Selected(), "");
    EXPECT_EQ(ui().Saved().GetSelection(), wxNOT_FOUND);

    // Created disabled, the drop controls and "Reversed" are enabled by the
    // control-state update at the end of construction, boxes unchecked or not.
    for (int id : {DicerWindow::ID_DROP_LOW, DicerWindow::ID_DROP_HIGH, DicerWindow::ID_DROP_COUNT,
                   DicerWindow::ID_REVERSED, DicerWindow::ID_DROP_CHECK, DicerWindow::ID_SORT,
                   DicerWindow::ID_PROBABILITY, DicerWindow::ID_ADD})
        EXPECT_TRUE(ui().IsEnabled(id)) << id;

    // Fitted to its layout, not the size it was created with.
    EXPECT_EQ(window->GetSize(), window->GetMinSize());
}

TEST_F(MainWindowTest, CannotBeMadeSmallerThanItsLayout)
{
    Start();
    const wxSize minimum = window->GetMinSize();
    ASSERT_GT(minimum.x, 0);
    ASSERT_GT(minimum.y, 0);
    // It can grow ...
    const wxSize larger(minimum.x + 100, minimum.y + 50);
    window->SetSize(larger);
    ASSERT_TRUE(WaitFor([&] { return window->GetSize() == larger; }));

    // ... but asked to shrink below its minimum it stops there.
    window->SetSize(minimum.x / 2, minimum.y / 2);
    EXPECT_TRUE(WaitFor([&] { return window->GetSize() == minimum; })) << window->GetSize().x << "x"
                                                                     << window->GetSize().y;
}

TEST_F(MainWindowTest, TypingKeepsOnlyTheCharactersEachFieldTakes)
{
    Start();
    struct Case
    {
        int id;
        const char* typed;
        const char* kept;
        const char* label;
    };
    // Every typed text ends in a digit after the last letter, so once the
    // digit is there the letter before it has been dealt with.
    const Case cases[] = {
        {DicerWindow::ID_MODIFIER, "x-2y5", "-25", "1 of 3d4-25 drop low 1"},
        {DicerWindow::ID_ROLLS, "x-2y5", "25", "25 of 3d4-25 drop low 1"},
        {DicerWindow::ID_DROP_COUNT, "x-2y1", "21", "25 of 3d4-25"}, // more than the dice
    };
    ui().SetDice(3);
    ui().SetCheck(DicerWindow::ID_DROP_CHECK, true); // the drop count takes keys only then
    wxUIActionSimulator sim;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        wxTextCtrl& text = ui().Text(c.id);
        text.ChangeValue(wxString());
        ASSERT_TRUE(FocusForKeys(text));
        ASSERT_TRUE(sim.Text(c.typed));
        WaitFor([&] { return text.GetValue() == c.kept; });
        EXPECT_EQ(text.GetValue(), c.kept);
        EXPECT_EQ(window->GetRollLabel(), c.label);
    }

    // The number of dice can be typed too, and the label follows it.
    wxSpinCtrl& dice = ui().Dice();
    ASSERT_TRUE(FocusForKeys(dice));
    sim.Char(WXK_END);
    sim.Char(WXK_BACK);
    ASSERT_TRUE(sim.Text("12"));
    WaitFor([&] { return window->GetRollLabel() == "25 of 12d4-25"; });
    EXPECT_EQ(window->GetRollLabel(), "25 of 12d4-25");
}

// A paste passes the same filter as typing: of the pasted text, the field
// keeps what it would have kept had the text been typed.
TEST_F(MainWindowTest, PastingKeepsOnlyTheCharactersEachFieldTakes)
{
    Start();
    struct Case
    {
        int id;
        const char* pasted;
        const char* kept;
    };
    const Case cases[] = {
        {DicerWindow::ID_ROLLS, "5 rolls", "5"},
        {DicerWindow::ID_MODIFIER, "abc 12", "12"},
        {DicerWindow::ID_MODIFIER, "-3 (minus three)", "-3"},
        {DicerWindow::ID_ROLLS, "none", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pasted);
        wxTextCtrl& text = ui().Text(c.id);
        text.ChangeValue(wxString());
        SetClipboardText(c.pasted);
        PressKey(text, 'V');
        WaitFor([&] { return text.GetValue() == c.kept; }, 1000);
        EXPECT_EQ(text.GetValue(), c.kept);
    }
}

TEST_F(MainWindowTest, LabelFollowsEveryField)
{
    Start();
    const MainWindowDriver w = ui();
    struct Step
    {
        const char* change;
        std::function<void()> make;
        const char* label;
    };
    const Step steps[] = {
        {"dice 3", [&] { w.SetDice(3); }, "1 of 3d4"},
        {"modifier 2", [&] { w.SetText(DicerWindow::ID_MODIFIER, "2"); }, "1 of 3d4+2"},
        {"modifier -1", [&] { w.SetText(DicerWindow::ID_MODIFIER, "-1"); }, "1 of 3d4-1"},
        {"rolls 5", [&] { w.SetText(DicerWindow::ID_ROLLS, "5"); }, "5 of 3d4-1"},
        {"drop on", [&] { w.SetCheck(DicerWindow::ID_DROP_CHECK, true); }, "5 of 3d4-1 drop low 1"},
        {"high", [&] { w.ChooseRadio(DicerWindow::ID_DROP_HIGH); }, "5 of 3d4-1 drop high 1"},
        {"drop 2", [&] { w.SetText(DicerWindow::ID_DROP_COUNT, "2"); }, "5 of 3d4-1 drop high 2"},
        {"drop more than the dice", [&] { w.SetText(DicerWindow::ID_DROP_COUNT, "4"); }, "5 of 3d4-1"},
        {"type 10", [&] { w.ChooseType("10"); }, "5 of 3d10-1"},
        {"drop 1", [&] { w.SetText(DicerWindow::ID_DROP_COUNT, "1"); }, "5 of 3d10-1 drop high 1"},
        {"low", [&] { w.ChooseRadio(DicerWindow::ID_DROP_LOW); }, "5 of 3d10-1 drop low 1"},
        {"drop off", [&] { w.SetCheck(DicerWindow::ID_DROP_CHECK, false); }, "5 of 3d10-1"},
        {"rolls above 10000", [&] { w.SetText(DicerWindow::ID_ROLLS, "10001"); }, "0 of 3d10-1"},
        {"modifier below -10000", [&] { w.SetText(DicerWindow::ID_MODIFIER, "-10001"); }, "0 of 3d10"},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.change);
        step.make();
        EXPECT_EQ(window->GetRollLabel(), step.label);
        EXPECT_EQ(w.Label().GetLabel(), step.label);
    }

    // "Drop dice" switches the drop count and the radio buttons with it.
    for (bool on : {true, false})
    {
        w.SetCheck(DicerWindow::ID_DROP_CHECK, on);
        for (int id : {DicerWindow::ID_DROP_COUNT, DicerWindow::ID_DROP_LOW, DicerWindow::ID_DROP_HIGH})
            EXPECT_EQ(w.IsEnabled(id), on) << id;
    }
}

TEST_F(MainWindowTest, RollWritesALinePerRollAndTheSum)
{
    // One-sided dice always show 1, so every line is known.
    struct Case
    {
        const char* entry;
        size_t rolls;
        const char* line;
        const char* sum;
    };
    const Case cases[] = {
        {"2 of 3d1+2", 2, "5 ( 3x1 )+2", "10"},
        {"3 of 4d1-1 drop high 1", 3, "2 ( 3x1 | 1 )-1", "6"},
        {"2 of 4d1 drop low 2", 2, "2 ( 2x1 | 2x1 )", "4"},
        {"1 of 0d1+3", 1, "3 ( )+3", "3"},
    };
    std::string rolls;
    for (const Case& c : cases)
        rolls += std::string(c.entry) + "\n";
    Start(rolls);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].entry);
        ui().ChooseSaved(static_cast<int>(i));
        ui().Roll();
        EXPECT_EQ(ui().Lines(), std::vector<wxString>(cases[i].rolls, cases[i].line));
        EXPECT_EQ(ui().Sum(), cases[i].sum);
    }
}

TEST_F(MainWindowTest, ZeroRollsEmptiesTheResultsAndKeepsTheSum)
{
    Start("2 of 3d1+2\n");
    ui().ChooseSaved(0);
    ui().Roll();
    ASSERT_EQ(ui().Lines().size(), 2u);

    ui().SetText(DicerWindow::ID_ROLLS, "0");
    EXPECT_EQ(window->GetRollLabel(), "0 of 3d1+2");
    ui().Roll();
    EXPECT_TRUE(ui().Lines().empty());
    EXPECT_EQ(ui().Sum(), "10");
}

// Assistive tools read the results list like the program's list boxes: one
// cell per line, in order.
TEST_F(MainWindowTest, ResultsReadOutToAssistiveTools)
{
    Start();
    ui().SetDice(2);
    ui().ChooseType("6");
    ui().SetText(DicerWindow::ID_ROLLS, "3");
    ui().Roll();
    const std::vector<wxString> lines = ui().Lines();
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> expected;
    for (const wxString& line : lines)
        expected.push_back(line.utf8_string());
    EXPECT_TRUE(WaitFor([&] { return AccessibleCellNames(ui().Results()) == expected; }));
    EXPECT_EQ(AccessibleCellNames(ui().Results()), expected);
}

// Fields and lists are announced by the labels beside them (or by what they
// hold, where nothing labels them), not as bare "text" or "table".
TEST_F(MainWindowTest, FieldsAndListsHaveNamesForAssistiveTools)
{
    Start();
    const std::vector<std::string> expected{"Dice types", "Saved rolls",   "# of dice", "Dice", "Modifier",
                                            "Rolls",      "Typed roll",    "Chosen result", "Results", "Sum"};
    EXPECT_EQ(AccessibleFieldNames(*window), expected);
}

TEST_F(MainWindowTest, ClickedResultIsShownUntilTheNextRoll)
{
    Start();
    ui().SetDice(3);
    ui().ChooseType("20");
    ui().SetText(DicerWindow::ID_ROLLS, "4");
    ui().Roll();
    ASSERT_EQ(ui().Lines().size(), 4u);

    ResultsList& results = ui().Results();
    wxRect row;
    // The rows have their places once the list has been laid out.
    ASSERT_TRUE(WaitFor([&] { return results.GetRowRect(1, row) && results.RowAt(row.GetPosition() + wxPoint(10, row.height / 2)) == 1; }));
    wxUIActionSimulator sim;
    sim.MouseMove(results.ClientToScreen(row.GetPosition() + wxPoint(10, row.height / 2)));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return !ui().Selected().empty(); }));
    EXPECT_EQ(results.GetSelection(), 1);
    EXPECT_EQ(ui().Selected(), results.GetLine(1));

    ui().Roll();
    EXPECT_EQ(ui().Selected(), "");
    EXPECT_EQ(results.GetSelection(), -1);
}

TEST_F(MainWindowTest, SortListsHighestFirstAndReversedRelistsWithoutRolling)
{
    Start();
    ui().SetDice(3);
    ui().ChooseType("6");
    ui().SetText(DicerWindow::ID_ROLLS, "30");
    ui().Roll();
    const std::vector<wxString> rolled = ui().Lines();
    const wxString sum = ui().Sum();
    ASSERT_EQ(rolled.size(), 30u);

    // Sorting re-lists the lines already there; it does not roll again.
    ui().SetCheck(DicerWindow::ID_SORT, true);
    EXPECT_TRUE(ui().IsEnabled(DicerWindow::ID_REVERSED));
    std::vector<long> totals = Totals(ui().Lines());
    EXPECT_TRUE(std::is_sorted(totals.rbegin(), totals.rend()));
    EXPECT_EQ(Sorted(ui().Lines()), Sorted(rolled));

    ui().SetCheck(DicerWindow::ID_REVERSED, true);
    totals = Totals(ui().Lines());
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));
    EXPECT_EQ(Sorted(ui().Lines()), Sorted(rolled));
    EXPECT_EQ(ui().Sum(), sum);

    // A new roll comes out sorted the same way.
    ui().Roll();
    totals = Totals(ui().Lines());
    EXPECT_NE(Sorted(ui().Lines()), Sorted(rolled));
    EXPECT_TRUE(std::is_sorted(totals.begin(), totals.end()));

    // Unchecking leaves the lines as they are and switches "Reversed" off.
    const std::vector<wxString> before = ui().Lines();
    ui().SetCheck(DicerWindow::ID_SORT, false);
    EXPECT_EQ(ui().Lines(), before);
    EXPECT_FALSE(ui().IsEnabled(DicerWindow::ID_REVERSED));
}

TEST_F(MainWindowTest, AddedRollIsBackAfterARestart)
{
    Start("1 of 2d6\n");
    ui().SetDice(4);
    ui().ChooseType("6");
    ui().Command(DicerWindow::ID_ADD);
    EXPECT_EQ(ui().SavedEntries(), (std::vector<wxString>{"1 of 2d6", "1 of 4d6"}));
    EXPECT_EQ(ui().Saved().GetSelection(), 1);

    StopProgram();
    EXPECT_EQ(ReadBytes(Path("rolls")), "1 of 2d6\n1 of 4d6\n");
    StartProgram();
    EXPECT_EQ(ui().SavedEntries(), (std::vector<wxString>{"1 of 2d6", "1 of 4d6"}));
    EXPECT_EQ(ui().Saved().GetSelection(), wxNOT_FOUND);
}

// Each Remove is written at once; removing the last entry empties the file,
// so the list stays empty at the next start.
TEST_F(MainWindowTest, RemovingEveryEntryEmptiesTheFile)
{
    const std::string file = "1 of 2d6\n2 of 3d8\n";
    Start(file);
    ui().Command(DicerWindow::ID_REMOVE); // nothing selected: nothing happens
    ASSERT_EQ(ui().Saved().GetItemCount(), 2);
    while (ui().Saved().GetItemCount() > 0)
    {
        ui().ChooseSaved(0);
        ui().Command(DicerWindow::ID_REMOVE);
        EXPECT_EQ(ui().Saved().GetSelection(), wxNOT_FOUND);
    }

    EXPECT_EQ(ReadBytes(Path("rolls")), "");
    StopProgram();
    EXPECT_EQ(ReadBytes(Path("rolls")), "");
    StartProgram();
    EXPECT_EQ(ui().SavedEntries(), std::vector<wxString>{});
}

TEST_F(MainWindowTest, RollsFileWithCrLfLoadsWithoutCarriageReturns)
{
    Start("1 of 2d6\r\n3 of 4d6+1 drop low 1\r\n");
    EXPECT_EQ(ui().SavedEntries(), (std::vector<wxString>{"1 of 2d6", "3 of 4d6+1 drop low 1"}));
    ui().ChooseSaved(1);
    EXPECT_EQ(window->GetRollLabel(), "3 of 4d6+1 drop low 1");

    StopProgram();
    EXPECT_EQ(ReadBytes(Path("rolls")), "1 of 2d6\n3 of 4d6+1 drop low 1\n");
}

TEST_F(MainWindowTest, ChoosingASavedRollSetsTheControls)
{
    struct Case
    {
        const char* entry;
        int dice;
        const char* type; // selected in the dice-type list; empty for none
        const char* modifier;
        bool drop;
        bool high;
        const char* dropCount;
        const char* rolls;
        const char* label;
    };
    // In this order each entry changes what the one before it set.
    const Case cases[] = {
        {"3 of 4d6+1 drop low 1", 4, "6", "1", true, false, "1", "3", "3 of 4d6+1 drop low 1"},
        {"2d8", 2, "8", "0", false, false, "0", "1", "1 of 2d8"},
        {"2 of 4d8-2 drop high 2", 4, "8", "-2", true, true, "2", "2", "2 of 4d8-2 drop high 2"},
        {"0 of 2d8", 2, "8", "0", false, false, "0", "1", "1 of 2d8"},
        {"1 of 4dF", 4, "Fudge", "0", false, false, "0", "1", "1 of 4dF"},
        {"5 of 3d7", 3, "", "0", false, false, "0", "5", "5 of 3d7"},
    };
    std::string rolls;
    for (const Case& c : cases)
        rolls += std::string(c.entry) + "\n";
    Start(rolls);

    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        SCOPED_TRACE(c.entry);
        ui().ChooseSaved(static_cast<int>(i));
        EXPECT_EQ(ui().Dice().GetValue(), c.dice);
        EXPECT_EQ(ui().Types().GetStringSelection(), c.type); // empty without a selection
        EXPECT_EQ(ui().Text(DicerWindow::ID_MODIFIER).GetValue(), c.modifier);
        EXPECT_EQ(ui().Check(DicerWindow::ID_DROP_CHECK).GetValue(), c.drop);
        if (c.drop)
        {
            EXPECT_EQ(ui().Radio(DicerWindow::ID_DROP_HIGH).GetValue(), c.high);
            EXPECT_EQ(ui().Radio(DicerWindow::ID_DROP_LOW).GetValue(), !c.high);
        }
        EXPECT_EQ(ui().Text(DicerWindow::ID_DROP_COUNT).GetValue(), c.dropCount);
        EXPECT_EQ(ui().Text(DicerWindow::ID_ROLLS).GetValue(), c.rolls);
        EXPECT_EQ(window->GetRollLabel(), c.label);
        EXPECT_EQ(ui().Label().GetLabel(), c.label);
        EXPECT_EQ(ui().Saved().GetSelection(), static_cast<long>(i));
    }

    // What was restored is what rolls.
    ui().Roll();
    EXPECT_EQ(ui().Lines().size(), 5u);
}

// The saved-rolls list draws only the rows in view: a long "rolls" file
// opens, its last entry can be chosen, and Quit writes it back whole.
TEST_F(MainWindowTest, LongRollsFileOpensAndIsWrittenBackWhole)
{
    std::string file;
    for (int i = 1; i < 100000; ++i)
        file += std::to_string(i % 7 + 1) + " of " + std::to_string(i % 50 + 1) + "d6+" + std::to_string(i) + "\n";
    file += "3 of 4d8+2\n";
    Start(file);
    ASSERT_EQ(ui().Saved().GetItemCount(), 100000);
    ui().ChooseSaved(99999);
    EXPECT_EQ(window->GetRollLabel(), "3 of 4d8+2");
    ui().Command(DicerWindow::ID_ADD);
    EXPECT_EQ(ui().Saved().GetSelection(), 100000);
    ui().Command(DicerWindow::ID_REMOVE);
    EXPECT_EQ(ui().Saved().GetItemCount(), 100000);

    StopProgram();
    EXPECT_EQ(ReadBytes(Path("rolls")), file);
}

// A hand-edited line that is no roll says so when chosen, and changes nothing.
TEST_F(MainWindowTest, SavedEntryThatIsNoRollChangesNothing)
{
    Start("3 of 4d6+1 drop low 1\nhello\n");
    ui().ChooseSaved(0);
    wxTEST_DIALOG(ui().ChooseSaved(1),
                  ExpectMessageBox(window, "Error",
                                   "Cannot read \"hello\" as a roll: \"hello\" at character 1 is not understood."));
    EXPECT_EQ(ui().Saved().GetSelection(), 0);
    EXPECT_EQ(window->GetRollLabel(), "3 of 4d6+1 drop low 1");
    EXPECT_EQ(ui().Dice().GetValue(), 4);
    EXPECT_EQ(ui().Types().GetStringSelection(), "6");
    EXPECT_EQ(ui().Text(DicerWindow::ID_MODIFIER).GetValue(), "1");
    EXPECT_TRUE(ui().Check(DicerWindow::ID_DROP_CHECK).GetValue());
    EXPECT_EQ(ui().Text(DicerWindow::ID_ROLLS).GetValue(), "3");
}

TEST_F(MainWindowTest, ChangingTheRollAfterRestoringDropsTheSelection)
{
    Start("3 of 4d6+1 drop low 1\n");
    const MainWindowDriver w = ui();
    struct Case
    {
        const char* change;
        std::function<void()> make;
        bool keepsSelection;
    };
    const Case cases[] = {
        {"dice", [&] { w.SetDice(5); }, false},
        {"modifier", [&] { w.SetText(DicerWindow::ID_MODIFIER, "2"); }, false},
        {"rolls", [&] { w.SetText(DicerWindow::ID_ROLLS, "7"); }, false},
        {"drop off", [&] { w.SetCheck(DicerWindow::ID_DROP_CHECK, false); }, false},
        {"high", [&] { w.ChooseRadio(DicerWindow::ID_DROP_HIGH); }, false},
        {"drop count", [&] { w.SetText(DicerWindow::ID_DROP_COUNT, "2"); }, false},
        {"dice type", [&] { w.ChooseType("10"); }, false},
        // The sort boxes are not part of the roll.
        {"sort", [&] { w.SetCheck(DicerWindow::ID_SORT, true); }, true},
        {"reversed", [&] { w.SetCheck(DicerWindow::ID_REVERSED, true); }, true},
        // A change that gives the same label still shows the saved roll.
        {"modifier written differently", [&] { w.SetText(DicerWindow::ID_MODIFIER, "01"); }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        w.ChooseSaved(0);
        ASSERT_EQ(w.Saved().GetSelection(), 0);
        c.make();
        EXPECT_EQ(w.Saved().GetSelection(), c.keepsSelection ? 0 : wxNOT_FOUND);
    }
}

// Every choice in the dice-type list brings the Custom menu up to date, also
// one that leaves the kind of roll as it was.
TEST_F(MainWindowTest, ChoosingADiceTypeEnablesEditAndDelete)
{
    Start("1 of 3d7\n");
    ui().ChooseSaved(0);
    ASSERT_EQ(window->GetRollLabel(), "1 of 3d7");
    EXPECT_FALSE(ui().IsMenuEnabled(DicerWindow::ID_EDIT_CUSTOM));
    ui().ChooseType("6");
    EXPECT_EQ(window->GetRollLabel(), "1 of 3d6");
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_EDIT_CUSTOM));
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_DELETE_CUSTOM));
}

TEST_F(MainWindowTest, FudgeSetsFourDiceAndOnlyNumberDiceHaveProbability)
{
    Start();
    ui().SetDice(2);
    ui().ChooseType("Fudge");
    EXPECT_EQ(ui().Dice().GetValue(), 4);
    EXPECT_EQ(window->GetRollLabel(), "1 of 4dF");
    EXPECT_FALSE(ui().IsEnabled(DicerWindow::ID_PROBABILITY));
    EXPECT_FALSE(ui().IsMenuEnabled(DicerWindow::ID_PROBABILITY));

    ui().ChooseType("6");
    EXPECT_EQ(ui().Dice().GetValue(), 4);
    EXPECT_EQ(window->GetRollLabel(), "1 of 4d6");
    EXPECT_TRUE(ui().IsEnabled(DicerWindow::ID_PROBABILITY));
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_PROBABILITY));
}

// A custom-die roll's text has no place for a drop, so a custom die takes
// none: "Drop dice" is unchecked and every drop control is off, however the
// die was chosen, and the label and the roll agree.
TEST_F(MainWindowTest, CustomDiceShowEveryDropControlOff)
{
    Start("1 of 4d6 drop high 2\n1 of 4dF\n");
    const MainWindowDriver w = ui();
    const int dependents[] = {DicerWindow::ID_DROP_COUNT, DicerWindow::ID_DROP_LOW, DicerWindow::ID_DROP_HIGH};
    const auto expectDropControls = [&](bool enabled, bool checked) {
        EXPECT_EQ(w.IsEnabled(DicerWindow::ID_DROP_CHECK), enabled);
        EXPECT_EQ(w.Check(DicerWindow::ID_DROP_CHECK).GetValue(), checked);
        for (int id : dependents)
            EXPECT_EQ(w.IsEnabled(id), enabled) << id;
    };

    w.ChooseType("6");
    w.SetDice(4);
    w.SetCheck(DicerWindow::ID_DROP_CHECK, true);
    ASSERT_EQ(window->GetRollLabel(), "1 of 4d6 drop low 1");
    expectDropControls(true, true);

    w.ChooseType("Fudge");
    EXPECT_EQ(window->GetRollLabel(), "1 of 4dF");
    expectDropControls(false, false);
    EXPECT_EQ(window->GetRoll().dropCount, 0);
    w.Roll();
    EXPECT_EQ(w.Results().GetLine(0).Find('|'), wxNOT_FOUND) << w.Results().GetLine(0);

    // An ordinary die again: every drop control is enabled, the box stays
    // unchecked until the user checks it.
    w.ChooseType("6");
    EXPECT_EQ(window->GetRollLabel(), "1 of 4d6");
    expectDropControls(true, false);
    w.SetCheck(DicerWindow::ID_DROP_CHECK, true);
    EXPECT_EQ(window->GetRollLabel(), "1 of 4d6 drop low 1");
    expectDropControls(true, true);
    // Unchecking the box switches its dependents off.
    w.SetCheck(DicerWindow::ID_DROP_CHECK, false);
    for (int id : dependents)
        EXPECT_FALSE(w.IsEnabled(id)) << id;
    EXPECT_EQ(window->GetRollLabel(), "1 of 4d6");

    // The same when the die comes from a saved roll.
    w.ChooseSaved(0);
    EXPECT_EQ(window->GetRollLabel(), "1 of 4d6 drop high 2");
    expectDropControls(true, true);
    w.ChooseSaved(1);
    EXPECT_EQ(window->GetRollLabel(), "1 of 4dF");
    expectDropControls(false, false);
}

// The roll is rebuilt from the dice type's name, and what that name stands
// for can change under it: the controls follow the rebuilt roll.
TEST_F(MainWindowTest, ControlsFollowARollThatChangesKind)
{
    // A file in which "4", the type chosen at start, is a text table.
    WriteBytes(Path("CustomDice.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<CustomDiceList>\n"
               "  <CustomDie ID=\"0\" Name=\"4\"><LongName>4</LongName><BaseProb>1</BaseProb><Mod>0</Mod>"
               "<TextTable>true</TextTable><Slots><Slot><Prob>1</Prob><Value>Four</Value></Slot></Slots></CustomDie>\n"
               "  <CustomDie ID=\"1\" Name=\"6\"><LongName>6</LongName><BaseProb>6</BaseProb><Mod>0</Mod>"
               "<TextTable>false</TextTable><Slots/></CustomDie>\n"
               "</CustomDiceList>\n");
    const int numberControls[] = {DicerWindow::ID_DICE, DicerWindow::ID_MODIFIER, DicerWindow::ID_DROP_CHECK,
                                  DicerWindow::ID_SORT, DicerWindow::ID_ADD, DicerWindow::ID_PROBABILITY};
    Start();
    ASSERT_EQ(window->GetRollLabel(), "1 of 4");
    for (int id : numberControls)
        EXPECT_FALSE(ui().IsEnabled(id)) << id;

    // "4" becomes an ordinary die; the next change of any field rebuilds the
    // roll, and the number controls come back.
    RefPtr<CustomDice> textFour = CustomDiceManager::Get().FindByLongName("4");
    ASSERT_TRUE(textFour);
    CustomDiceManager::Get().Remove(textFour->id);
    CustomDiceManager::Get().Add(RefPtr<CustomDice>(new CustomDice("4", 4)));
    ui().SetText(DicerWindow::ID_ROLLS, "2");
    EXPECT_EQ(window->GetRollLabel(), "2 of 1d4");
    for (int id : numberControls)
        EXPECT_TRUE(ui().IsEnabled(id)) << id;
}

TEST_F(MainWindowTest, TextTableDieRollsTextWithTheNumberControlsOff)
{
    Start();
    RefPtr<CustomDice> coin(new CustomDice("Coin", 0));
    coin->textTable = true;
    coin->AddTextSlot(1, "Heads", RefPtr<CustomDice>());
    CustomDiceManager::Get().Add(coin);
    window->RefreshDiceTypes();

    ui().SetText(DicerWindow::ID_ROLLS, "2");
    ui().Roll();
    ASSERT_NE(ui().Sum(), "0");
    ui().SetCheck(DicerWindow::ID_DROP_CHECK, true);
    ui().SetCheck(DicerWindow::ID_SORT, true);
    ui().SetCheck(DicerWindow::ID_REVERSED, true);

    ui().ChooseType("Coin");
    const int numberControls[] = {DicerWindow::ID_DICE,       DicerWindow::ID_MODIFIER, DicerWindow::ID_DROP_CHECK,
                                  DicerWindow::ID_DROP_COUNT, DicerWindow::ID_DROP_LOW, DicerWindow::ID_DROP_HIGH,
                                  DicerWindow::ID_SORT,       DicerWindow::ID_REVERSED, DicerWindow::ID_ADD};
    for (int id : numberControls)
        EXPECT_FALSE(ui().IsEnabled(id)) << id;
    for (int id : {DicerWindow::ID_DROP_CHECK, DicerWindow::ID_SORT, DicerWindow::ID_REVERSED})
        EXPECT_FALSE(ui().Check(id).GetValue()) << id;
    EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_ADD));
    EXPECT_FALSE(ui().IsEnabled(DicerWindow::ID_PROBABILITY));
    EXPECT_TRUE(ui().IsEnabled(DicerWindow::ID_ROLLS));

    ui().SetText(DicerWindow::ID_ROLLS, "3");
    EXPECT_EQ(window->GetRollLabel(), "3 of Coin");
    ui().Roll();
    EXPECT_EQ(ui().Lines(), (std::vector<wxString>{"Heads", "Heads", "Heads"}));
    EXPECT_EQ(ui().Sum(), "0");

    // Back to numbers: every number control is enabled again, the boxes
    // stay unchecked.
    ui().ChooseType("6");
    for (int id : numberControls)
        EXPECT_TRUE(ui().IsEnabled(id)) << id;
    for (int id : {DicerWindow::ID_DROP_CHECK, DicerWindow::ID_SORT, DicerWindow::ID_REVERSED})
        EXPECT_FALSE(ui().Check(id).GetValue()) << id;
    EXPECT_EQ(window->GetRollLabel(), "3 of 1d6");
}

TEST_F(MainWindowTest, ErrorInACommandIsShownAndTheProgramGoesOn)
{
    Start("1 of 2dT\n");
    RefPtr<CustomDice> two(new CustomDice("Two", 0));
    two->SetName("T");
    two->AddSlot(1, 2, RefPtr<CustomDice>());
    CustomDiceManager::Get().Add(two);
    window->RefreshDiceTypes();

    ui().ChooseSaved(0);
    EXPECT_EQ(window->GetRollLabel(), "1 of 2dT");
    EXPECT_EQ(ui().Types().GetStringSelection(), "Two");
    ui().Roll();
    EXPECT_EQ(ui().Lines(), std::vector<wxString>{"4 ( 2x2 )"});

    // The die goes away under the window's feet: the next roll names a dice
    // type that no longer exists. A real click, so the error travels the way
    // it does for the user.
    CustomDiceManager::Get().Remove(two->id);
    wxButton& rollButton = ui().Find<wxButton>(DicerWindow::ID_ROLL);
    wxUIActionSimulator sim;
    bool shown = false;
    const auto clickRoll = [&] {
        sim.MouseMove(rollButton.GetScreenRect().GetPosition() + rollButton.GetSize() / 2);
        sim.MouseClick();
        EXPECT_TRUE(WaitFor([&] { return shown; }));
    };
    wxTEST_DIALOG(clickRoll(), ExpectMessageBox(window, "Error", "Cannot find dice type", &shown));

    ui().ChooseType("6");
    EXPECT_EQ(window->GetRollLabel(), "1 of 2d6");
    ui().Roll();
    EXPECT_EQ(ui().Lines().size(), 1u);
}

TEST_F(MainWindowTest, RollTooBigForMemoryIsReportedAndTheProgramGoesOn)
{
    Start();
    ui().Roll();
    const wxString sum = ui().Sum();
    ASSERT_EQ(ui().Lines().size(), 1u);

    ui().SetDice(10000);
    ui().SetText(DicerWindow::ID_ROLLS, "10000");
    {
        // 10000 rolls of 10000 dice want about 400 MB at once.
        AddressSpaceLimit limit(150u << 20);
        ASSERT_TRUE(limit.IsActive());
        wxTEST_DIALOG(ui().Roll(),
                      ExpectMessageBox(window, "Memory Error",
                                       "Couldn't allocate enough memory for dice buffer."));
    }
    EXPECT_TRUE(ui().Lines().empty());
    EXPECT_EQ(ui().Sum(), sum);

    ui().SetDice(2);
    ui().SetText(DicerWindow::ID_ROLLS, "3");
    ui().Roll();
    EXPECT_EQ(ui().Lines().size(), 3u);
}

// Tab walks the columns left to right, each from top to bottom, as the
// user reads them: read from the focused control after every press.
TEST_F(MainWindowTest, TabWalksTheControlsInLayoutOrder)
{
    Start("1 of 3d6\n");
    // Every control enabled, so that none is skipped.
    ui().SetCheck(DicerWindow::ID_DROP_CHECK, true);
    ui().SetCheck(DicerWindow::ID_SORT, true);
    const std::vector<NamedControl> order = {
        {&ui().Results(), "Results"},
        {window->FindWindow(DicerWindow::ID_SUM), "Sum"},
        {window->FindWindow(DicerWindow::ID_SORT), "Sort"},
        {window->FindWindow(DicerWindow::ID_REVERSED), "Reversed"},
        {&ui().Dice(), "Dice"},
        {window->FindWindow(DicerWindow::ID_MODIFIER), "Modifier"},
        {window->FindWindow(DicerWindow::ID_DROP_CHECK), "Drop dice"},
        // Tab enters a group of radio buttons at its chosen one; the arrow
        // keys move within it.
        {window->FindWindow(DicerWindow::ID_DROP_LOW), "Low"},
        {window->FindWindow(DicerWindow::ID_DROP_COUNT), "# of dice"},
        {window->FindWindow(DicerWindow::ID_ROLLS), "Rolls"},
        {window->FindWindow(DicerWindow::ID_TYPED_ROLL), "Typed roll"},
        {window->FindWindow(DicerWindow::ID_RESULT_TEXT), "Chosen result"},
        {window->FindWindow(DicerWindow::ID_ROLL), "Roll"},
        {window->FindWindow(DicerWindow::ID_ADD), "Add"},
        {window->FindWindow(DicerWindow::ID_PROBABILITY), "Probability"},
        {window->FindWindow(DicerWindow::ID_REMOVE), "Remove"},
        {&ui().Types(), "Dice types"},
        {&ui().Saved(), "Saved rolls"},
    };
    const std::vector<std::string> walked = WalkWithTab(order, order.size());
    std::vector<std::string> expected;
    for (const auto& control : order)
        expected.push_back(control.second);
    expected.push_back(order.front().second); // and round again
    EXPECT_EQ(walked, expected);
}

// Every control says what it does in a tooltip; the buttons name their
// shortcut, and the roll text and the die say they can be dragged.
TEST_F(MainWindowTest, EveryControlSaysWhatItDoes)
{
    Start();
    wxWindow* panel = ui().Label().GetParent();
    for (wxWindow* child : panel->GetChildren())
    {
        // Plain labels name the field beside them, which has the tooltip.
        if (dynamic_cast<wxStaticText*>(child) && !dynamic_cast<StaticTextDragSource*>(child))
            continue;
        SCOPED_TRACE(testing::Message() << wxString(child->GetClassInfo()->GetClassName()).utf8_str() << " " << child->GetId());
        EXPECT_FALSE(child->GetToolTipText().empty());
    }
    const struct
    {
        wxWindow* control;
        const char* says;
    } cases[] = {
        {window->FindWindow(DicerWindow::ID_ROLL), "Ctrl+R"},
        {window->FindWindow(DicerWindow::ID_ADD), "Ctrl+A"},
        {window->FindWindow(DicerWindow::ID_PROBABILITY), "Ctrl+P"},
        {window->FindWindow(DicerWindow::ID_REMOVE), "Ctrl+E"},
        {&ui().Label(), "Drag it into a QuickRoll window"},
        {&ui().Picture(), "Drag the die into a QuickRoll window"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.control->GetToolTipText().Contains(c.says)) << c.control->GetToolTipText();
}
