// The Roll command at its limits: totals past 32 bits, a roll beyond the
// work budget, and a long roll with its progress dialog, cancelled by
// clicking Cancel.

#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"

#include "MultiplyingTables.h"
#include "ProgressDialogWatcher.h"

#include "core/dice/DiceRoll.h"
#include "core/dice/CustomDiceManager.h"

// What the user reads when a command would roll beyond the budget.
const wxString kBudgetMessage = "Rolling stopped: this command would roll more than 500,000,000 dice, the most one "
                                "command may roll. Roll fewer dice, or give custom dice smaller base rolls.";

class RollCommandTest : public ProgramTest
{
protected:
    MainWindowDriver ui() const { return MainWindowDriver(window); }
};

// 5000 dice of a million sides come to about 2.5 x 10^9: the line and the
// sum show the true total.
TEST_F(RollCommandTest, LargeDiceShowTheirTrueTotal)
{
    StartProgram();
    ui().SetDice(5000);
    RefPtr<CustomDice> million(new CustomDice("1000000", 1000000));
    CustomDiceManager::Get().Add(million);
    window->RefreshDiceTypes();
    ui().ChooseType("1000000");
    ASSERT_EQ(window->GetRollLabel(), "1 of 5000d1000000");

    ui().Roll();
    ASSERT_EQ(ui().Lines().size(), 1u);
    const wxString total = ui().Lines()[0].BeforeFirst(' ');
    long long value = 0;
    ASSERT_TRUE(total.ToLongLong(&value));
    EXPECT_GT(value, 2147483647LL);
    EXPECT_EQ(ui().Sum(), total);
}

// Four dice chained by base rolls of a thousand dice would roll 10^12 dice:
// the command ends at once with the message, and the window goes on.
TEST_F(RollCommandTest, RollBeyondTheBudgetEndsWithItsMessage)
{
    StartProgram();
    wxString below = "6";
    for (int level = 1; level <= 4; ++level)
    {
        RefPtr<CustomDice> die(new CustomDice(wxString::Format("Level %d", level), 0));
        die->SetName(wxString::Format("L%d", level));
        die->AddSlot(1000000000, 1, RefPtr<CustomDice>());
        DiceRoll base;
        ASSERT_TRUE(base.Parse("1000d" + below));
        die->SetBaseRoll(base);
        CustomDiceManager::Get().Add(die);
        below = die->GetName();
    }
    window->RefreshDiceTypes();
    ui().Roll();
    const wxString sum = ui().Sum();

    ui().ChooseType("Level 4");
    ui().SetDice(1);
    wxTEST_DIALOG(ui().Roll(), ExpectMessageBox(window, "Error", kBudgetMessage));
    EXPECT_TRUE(ui().Lines().empty());
    EXPECT_EQ(ui().Sum(), sum);

    ui().ChooseType("Level 2"); // a million dice
    ui().Roll();
    EXPECT_EQ(ui().Lines(), std::vector<wxString>{"1 ( 1 )"});
}

// Text tables that embed tables, one roll of which would write 10^8
// characters: the characters spend the budget, so the roll ends with the
// usual message instead of filling the memory; a smaller one is whole.
TEST_F(RollCommandTest, TextsBeyondTheBudgetEndWithItsMessage)
{
    StartProgram();
    AddMultiplyingTables(CustomDiceManager::Get(), "Level", 2, 10000);
    window->RefreshDiceTypes();
    ui().ChooseType("Level2");
    ui().SetDice(1);
    wxTEST_DIALOG(ui().Roll(), ExpectMessageBox(window, "Error", kBudgetMessage));
    EXPECT_TRUE(ui().Lines().empty());

    ui().ChooseType("Level0");
    ui().Roll();
    EXPECT_EQ(ui().Lines(), std::vector<wxString>{wxString(10000, 'x')});
}

// A roll that takes seconds shows a progress dialog once it has run for
// about a second; Cancel ends it with no results and no message. A quick
// roll shows no dialog at all.
TEST_F(RollCommandTest, LongRollShowsProgressAndCancelEndsIt)
{
    StartProgram();
    ui().SetText(DicerWindow::ID_ROLLS, "100");
    {
        ProgressDialogWatcher quick(false);
        ui().Roll();
        EXPECT_FALSE(quick.seen);
    }
    ASSERT_EQ(ui().Lines().size(), 100u);
    const wxString sum = ui().Sum();

    // 10000 rolls of 10000 dice take seconds.
    ui().SetDice(10000);
    ui().SetText(DicerWindow::ID_ROLLS, "10000");
    ProgressDialogWatcher watcher(true);
    ui().Roll();
    ASSERT_TRUE(watcher.seen);
    EXPECT_GE(watcher.shownAfter, std::chrono::milliseconds(900));
    EXPECT_EQ(watcher.message, "Rolling 10000 of 10000d4...");
    EXPECT_GE(watcher.clicks, 1);
    EXPECT_TRUE(ui().Lines().empty());
    EXPECT_EQ(ui().Sum(), sum);
    EXPECT_FALSE(AnyProgressDialogLeft());
    EXPECT_TRUE(window->IsEnabled());
}
