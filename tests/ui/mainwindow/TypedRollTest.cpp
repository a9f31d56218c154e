// The main window's typed roll box, used from the keyboard: type a roll,
// press Enter, read the results list and the sum.

#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"

#include <wx/uiaction.h>

class TypedRollTest : public ProgramTest
{
protected:
    MainWindowDriver ui() const { return MainWindowDriver(window); }
    wxTextCtrl& Box() const { return ui().Text(DicerWindow::ID_TYPED_ROLL); }

    // Types `text` over what the box holds and presses Enter.
    void TypeAndEnter(const wxString& text) const
    {
        ASSERT_TRUE(FocusForKeys(Box()));
        Box().SelectAll();
        wxUIActionSimulator sim;
        ASSERT_TRUE(sim.Text(text.utf8_str()));
        ASSERT_TRUE(WaitFor([&] { return Box().GetValue() == text; })) << Box().GetValue();
        ASSERT_TRUE(sim.Char(WXK_RETURN));
    }
};

TEST_F(TypedRollTest, EnterRollsTheTypedRollAndAddKeepsItAcrossARestart)
{
    StartProgram();
    EXPECT_EQ(Box().GetValue(), "1d4") << "the box shows the fields' roll";

    // Dice of one side give known lines: 3 - 1 each time, twice.
    TypeAndEnter("2 of 3d1-1d1");
    ASSERT_TRUE(WaitFor([&] { return ui().Lines().size() == 2; }));
    EXPECT_EQ(ui().Lines(), (std::vector<wxString>{"2 ( 3x1 )-( 1 )", "2 ( 3x1 )-( 1 )"}));
    EXPECT_EQ(ui().Sum(), "4");
    EXPECT_EQ(window->GetRollLabel(), "2 of 3d1-1d1");
    EXPECT_FALSE(ui().IsEnabled(DicerWindow::ID_PROBABILITY)) << "the probability of a total is for plain rolls";
    // Roll again takes the typed roll; Add keeps it.
    ui().Roll();
    EXPECT_EQ(ui().Sum(), "4");
    ui().Command(DicerWindow::ID_ADD);
    EXPECT_EQ(ui().SavedEntries(), std::vector<wxString>{"2 of 3d1-1d1"});

    // A plain roll makes the fields follow, and is rolled as the fields roll it.
    TypeAndEnter("2d6+1");
    ASSERT_TRUE(WaitFor([&] { return ui().Dice().GetValue() == 2; }));
    EXPECT_EQ(ui().Types().GetStringSelection(), "6");
    EXPECT_EQ(ui().Text(DicerWindow::ID_MODIFIER).GetValue(), "1");
    EXPECT_EQ(window->GetRollLabel(), "1 of 2d6+1");
    EXPECT_EQ(ui().Lines().size(), 1u);
    EXPECT_TRUE(ui().IsEnabled(DicerWindow::ID_PROBABILITY));
    // The fields change: the box shows their roll.
    ui().SetDice(3);
    EXPECT_EQ(Box().GetValue(), "3d6+1");
    ui().SetText(DicerWindow::ID_ROLLS, "2");
    EXPECT_EQ(Box().GetValue(), "2 of 3d6+1");

    StopProgram();
    EXPECT_EQ(ReadBytes(Path("rolls")), "2 of 3d1-1d1\n");
    StartProgram();
    ui().ChooseSaved(0);
    EXPECT_EQ(Box().GetValue(), "2 of 3d1-1d1");
    EXPECT_EQ(window->GetRollLabel(), "2 of 3d1-1d1");
    ui().Roll();
    EXPECT_EQ(ui().Lines(), (std::vector<wxString>{"2 ( 3x1 )-( 1 )", "2 ( 3x1 )-( 1 )"}));
    EXPECT_EQ(ui().Sum(), "4");
}

TEST_F(TypedRollTest, ATextThatIsNoRollIsRefusedWithItsBadPart)
{
    StartProgram();
    ui().Roll();
    const std::vector<wxString> before = ui().Lines();
    bool shown = false;
    wxTEST_DIALOG(
        {
            TypeAndEnter("4d6 keep 3");
            WaitFor([&] { return shown; });
        },
        ExpectMessageBox(window, "Typed Roll",
                         "Cannot read \"4d6 keep 3\" as a roll: \"keep\" at character 5 is not understood.",
                         wxOK | wxICON_WARNING, wxID_OK, &shown));
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui().Lines(), before);
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d4");
}
