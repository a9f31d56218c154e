// The roll in use, as the user meets it with keys and clicks: the fields
// never show another roll than the one Roll rolls.

#include "EditorDriver.h"
#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"

#include "core/dice/CustomDiceManager.h"

#include <wx/uiaction.h>

class RollInUseTest : public ProgramTest
{
protected:
    MainWindowDriver ui() const { return MainWindowDriver(window); }
    wxTextCtrl& Box() const { return ui().Text(DicerWindow::ID_TYPED_ROLL); }
    wxTextCtrl& Rolls() const { return ui().Text(DicerWindow::ID_ROLLS); }

    // Types `text` over what the field holds, as the user does.
    static void TypeOver(wxTextCtrl& field, const wxString& text)
    {
        ASSERT_TRUE(FocusForKeys(field));
        field.SelectAll();
        wxUIActionSimulator sim;
        ASSERT_TRUE(sim.Text(text.utf8_str()));
        ASSERT_TRUE(WaitFor([&] { return field.GetValue() == text; })) << field.GetValue();
    }
    void TypeAndEnter(const wxString& text) const
    {
        TypeOver(Box(), text);
        wxUIActionSimulator sim;
        ASSERT_TRUE(sim.Char(WXK_RETURN));
    }
    // Ctrl+R with the focus in the results, and the lines it lists.
    std::vector<wxString> RollWithKeys() const
    {
        ui().Results().Clear();
        PressKey(ui().Results(), 'r');
        WaitFor([this] { return !ui().Lines().empty(); });
        return ui().Lines();
    }
    // A real click on a saved roll.
    void ClickSaved(long index) const
    {
        VirtualTextList& saved = ui().Saved();
        wxRect row;
        ASSERT_TRUE(WaitFor([&] {
            return saved.GetRowRect(index, row) && saved.RowAt(row.GetPosition() + wxPoint(10, row.height / 2)) == index;
        }));
        wxUIActionSimulator sim;
        sim.MouseMove(saved.ClientToScreen(row.GetPosition() + wxPoint(10, row.height / 2)));
        sim.MouseClick();
    }
    // The dice, modifier and drop fields: greyed while a typed roll they
    // cannot show is in use.
    bool FieldsEnabled() const
    {
        for (int id : {DicerWindow::ID_DICE, DicerWindow::ID_MODIFIER, DicerWindow::ID_DROP_CHECK})
            if (!ui().IsEnabled(id))
                return false;
        return true;
    }
};

TEST_F(RollInUseTest, ATypedRollWithoutACountRollsOnceAndRollsShowsIt)
{
    StartProgram();
    TypeAndEnter("3 of 4d6dl1");
    ASSERT_TRUE(WaitFor([&] { return ui().Lines().size() == 3; }));
    EXPECT_EQ(Rolls().GetValue(), "3");
    EXPECT_EQ(ui().Dice().GetValue(), 4);
    EXPECT_TRUE(ui().Check(DicerWindow::ID_DROP_CHECK).GetValue());

    TypeAndEnter("2d20kh1+5");
    ASSERT_TRUE(WaitFor([&] { return ui().Lines().size() == 1; }));
    EXPECT_EQ(Rolls().GetValue(), "1");
    EXPECT_EQ(window->GetRollLabel(), "1 of 2d20+5 drop low 1");
    EXPECT_EQ(ui().Label().GetLabel(), "1 of 2d20+5 drop low 1");
    EXPECT_EQ(ui().Dice().GetValue(), 2);
    EXPECT_EQ(ui().Types().GetStringSelection(), "20");
    EXPECT_EQ(ui().Text(DicerWindow::ID_MODIFIER).GetValue(), "5");
    EXPECT_EQ(RollWithKeys().size(), 1u);
}

TEST_F(RollInUseTest, RollsChangesTheCountOfATypedRollTheFieldsCannotShow)
{
    StartProgram();
    ui().SetDice(3);
    TypeAndEnter("1d1+1d1");
    ASSERT_TRUE(WaitFor([&] { return ui().Lines().size() == 1; }));
    EXPECT_EQ(Rolls().GetValue(), "1");
    // The fields are greyed, and no dice type is chosen: they are not in use.
    EXPECT_FALSE(FieldsEnabled());
    EXPECT_TRUE(ui().IsEnabled(DicerWindow::ID_ROLLS));
    EXPECT_EQ(ui().Types().GetSelection(), wxNOT_FOUND);
    EXPECT_FALSE(ui().IsEnabled(DicerWindow::ID_PROBABILITY));

    TypeOver(Rolls(), "3");
    EXPECT_EQ(window->GetRollLabel(), "3 of 1d1+1d1");
    EXPECT_EQ(Box().GetValue(), "3 of 1d1+1d1");
    EXPECT_EQ(RollWithKeys(), std::vector<wxString>(3, "2 ( 1 )+( 1 )"));
    EXPECT_EQ(ui().Sum(), "6");

    // A dice type makes the fields' roll the one in use again, with that count.
    ui().ChooseType("6");
    EXPECT_TRUE(FieldsEnabled());
    EXPECT_EQ(window->GetRollLabel(), "3 of 3d6");
    EXPECT_EQ(RollWithKeys().size(), 3u);
    EXPECT_TRUE(ui().IsEnabled(DicerWindow::ID_PROBABILITY));
}

TEST_F(RollInUseTest, ChoosingASavedRollPutsItInUseAndKeepsTheHighlight)
{
    WriteBytes(Path("rolls"), "2 of 1d1+1d1\n3 of 4d6+1 drop low 1\n");
    StartProgram();
    ClickSaved(0);
    ASSERT_TRUE(WaitFor([&] { return window->GetRollLabel() == "2 of 1d1+1d1"; }));
    EXPECT_EQ(ui().Saved().GetSelection(), 0);
    EXPECT_FALSE(FieldsEnabled());
    EXPECT_EQ(Rolls().GetValue(), "2");
    EXPECT_EQ(RollWithKeys(), std::vector<wxString>(2, "2 ( 1 )+( 1 )"));

    ClickSaved(1);
    ASSERT_TRUE(WaitFor([&] { return window->GetRollLabel() == "3 of 4d6+1 drop low 1"; }));
    EXPECT_EQ(ui().Saved().GetSelection(), 1);
    EXPECT_TRUE(FieldsEnabled());
    EXPECT_EQ(ui().Dice().GetValue(), 4);
    EXPECT_EQ(Rolls().GetValue(), "3");
    EXPECT_EQ(RollWithKeys().size(), 3u);
    EXPECT_EQ(ui().Saved().GetSelection(), 1) << "rolling keeps the highlight";
}

// The die a saved roll names was deleted: choosing the roll says what is
// not understood and changes nothing, the file included.
TEST_F(RollInUseTest, ASavedRollNamingADeletedDieIsRefusedWhenChosen)
{
    WriteBytes(Path("CustomDice.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CustomDiceList>\n"
               "<CustomDie ID=\"0\" Name=\"6\"><LongName>6</LongName><BaseProb>6</BaseProb><Mod>0</Mod>"
               "<TextTable>false</TextTable><Slots/></CustomDie>\n"
               "<CustomDie ID=\"1\" Name=\"X\"><LongName>Xtra</LongName><BaseProb>1</BaseProb><Mod>0</Mod>"
               "<TextTable>false</TextTable><Slots><Slot><Prob>1</Prob><Value>1</Value></Slot></Slots></CustomDie>\n"
               "</CustomDiceList>\n");
    const std::string rolls = "5 of 2d6+1dX\n1 of 3d6\n";
    WriteBytes(Path("rolls"), rolls);
    StartProgram();
    ui().ChooseType("Xtra");
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DELETE_CUSTOM),
                  ExpectMessageBox(window, "Delete Custom Dice?", "Are you sure you want to delete the custom die 'Xtra'?",
                                   wxYES_NO | wxICON_WARNING, wxID_YES));
    ASSERT_FALSE(CustomDiceManager::Get().FindByName("X"));
    ClickSaved(1);
    ASSERT_TRUE(WaitFor([&] { return window->GetRollLabel() == "1 of 3d6"; }));

    bool shown = false;
    wxTEST_DIALOG(
        {
            ClickSaved(0);
            WaitFor([&] { return shown; });
        },
        ExpectMessageBox(window, "Error", "Cannot read \"2d6+1dX\" as a roll: \"X\" at character 7 is not understood.",
                         &shown));
    EXPECT_TRUE(shown);
    EXPECT_EQ(window->GetRollLabel(), "1 of 3d6");
    EXPECT_EQ(ui().Saved().GetSelection(), 1) << "the highlight stays on the roll in use";
    EXPECT_EQ(RollWithKeys().size(), 1u);
    EXPECT_EQ(ui().SavedEntries(), (std::vector<wxString>{"5 of 2d6+1dX", "1 of 3d6"}));
    StopProgram();
    EXPECT_EQ(ReadBytes(Path("rolls")), rolls);
}
