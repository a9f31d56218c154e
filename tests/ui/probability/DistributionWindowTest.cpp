// The Distribution command and its window, driven as the user drives them:
// the roll composed in the main window's controls, the command from its menu
// item or its shortcut, the window read back from its list and texts, copy
// read from the clipboard, Save as CSV answered in its file dialog.

#include "AccessibleText.h"
#include "MainWindowDriver.h"

#include "ExpectMessageBox.h"
#include "ProgressDialogWatcher.h"
#include "ui/widgets/LongCommandProgress.h"
#include "ui/probability/DistributionChart.h"
#include "ui/probability/DistributionWindow.h"
#include "core/probability/DistributionWork.h"
#include "core/dice/CustomDiceManager.h"

#include <fstream>
#include <iterator>
#include <wx/clipbrd.h>
#include <wx/filedlg.h>
#include <wx/menu.h>

namespace
{
using Row = std::vector<wxString>;

DistributionWindow* FindDistributionWindow(const wxString& title)
{
    for (wxWindow* window : wxTopLevelWindows)
        if (DistributionWindow* found = dynamic_cast<DistributionWindow*>(window))
            if (found->GetTitle() == title && !found->IsBeingDeleted())
                return found;
    return nullptr;
}

Row RowOf(const DistributionWindow& window, long line)
{
    Row row;
    for (unsigned column = 0; column < window.GetList()->GetColumnCount(); ++column)
        row.push_back(window.GetList()->GetItemText(line, column));
    return row;
}

// A file dialog answered with OK and a path. GTK's own file chooser takes a
// path in only as its main loop runs, so the answer waits until the dialog
// hands it back.
class ExpectFilePath : public wxExpectModalBase<wxFileDialog, ExpectFilePath>
{
public:
    explicit ExpectFilePath(const wxString& path) : path(path) {}

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        dialog->SetPath(path);
        const bool taken = WaitFor([&] { return dialog->GetPath() == path; });
        EXPECT_TRUE(taken);
        return wxID_OK;
    }

private:
    wxString path;
};

} // namespace

class DistributionWindowTest : public ProgramTest
{
protected:
    MainWindowDriver ui() const { return MainWindowDriver(window); }

    // Composes count dice of `type` in the main window's controls, with a
    // drop clause when dropped > 0.
    void Compose(const wxString& type, int count, int dropped = 0, bool high = false)
    {
        const MainWindowDriver w = ui();
        w.ChooseType(type);
        w.SetDice(count);
        if (dropped > 0)
        {
            w.SetCheck(DicerWindow::ID_DROP_CHECK, true);
            w.ChooseRadio(high ? DicerWindow::ID_DROP_HIGH : DicerWindow::ID_DROP_LOW);
            w.SetText(DicerWindow::ID_DROP_COUNT, wxString::Format("%d", dropped));
        }
    }

    // Runs the command from the menu and returns the window it opens.
    DistributionWindow* Open(const wxString& rollText)
    {
        EXPECT_TRUE(ui().IsMenuEnabled(DicerWindow::ID_DISTRIBUTION));
        ui().Command(DicerWindow::ID_DISTRIBUTION);
        DistributionWindow* opened = nullptr;
        EXPECT_TRUE(WaitFor([&] { return (opened = FindDistributionWindow("Distribution of " + rollText)); }))
            << rollText.utf8_str();
        if (opened)
        {
            EXPECT_TRUE(WaitFor([&] { return opened->IsShownOnScreen(); }));
        }
        return opened;
    }
};

TEST_F(DistributionWindowTest, AbilityScoresShowEveryTotalAndTheSummary)
{
    StartProgram();
    wxMenuBar* menus = window->GetMenuBar();
    ASSERT_NE(menus->FindItem(DicerWindow::ID_DISTRIBUTION), nullptr);
    EXPECT_EQ(menus->FindItem(DicerWindow::ID_DISTRIBUTION)->GetItemLabel(), "&Distribution...\tCtrl-D");
    EXPECT_EQ(menus->FindMenuItem("&Rolls", "Distribution..."), DicerWindow::ID_DISTRIBUTION);

    Compose("6", 4, 1);
    ui().SetText(DicerWindow::ID_ROLLS, "3");
    ASSERT_EQ(window->GetRollLabel(), "3 of 4d6 drop low 1");
    DistributionWindow* shown = Open("4d6 drop low 1");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetParent(), window);

    const DistributionList& list = *shown->GetList();
    ASSERT_EQ(list.GetItemCount(), 16);
    EXPECT_EQ(list.GetHeading(1), "count");
    EXPECT_EQ(RowOf(*shown, 0), (Row{"3", "1", "0.0007716", "1", "0.0007716"}));
    EXPECT_EQ(RowOf(*shown, 15), (Row{"18", "21", "0.0162", "0.0162", "1"}));
    EXPECT_EQ(shown->GetSummary(),
              "Mean 12.2446, standard deviation 2.8468, minimum 3, maximum 18, most likely 13 (0.1327)");
    EXPECT_EQ(shown->GetNote(), "For each of the 3 rolls of 4d6 drop low 1 on its own (they are not added up), "
                                "out of 1296 equally likely outcomes.");

    // A click on the bar of 13 chooses its line.
    DistributionChart& chart = *shown->GetChart();
    int x = 0;
    while (x < chart.GetClientSize().GetWidth() && chart.LineAt(x) != 10)
        ++x;
    ASSERT_LT(x, chart.GetClientSize().GetWidth());
    wxUIActionSimulator mouse;
    const wxPoint bar = chart.ClientToScreen(wxPoint(x + 2, chart.GetClientSize().GetHeight() / 2));
    ASSERT_TRUE(mouse.MouseMove(bar));
    ASSERT_TRUE(mouse.MouseClick());
    EXPECT_TRUE(WaitFor([&] { return list.GetSelection() == 10; }));
}

// Custom dice: the Fudge dice's totals, and the exploding die with its last
// line "beyond" the depth bound.
TEST_F(DistributionWindowTest, CustomDiceAndTheBeyondLine)
{
    StartProgram();
    Compose("Fudge", 4);
    DistributionWindow* fudge = Open("4dF");
    ASSERT_TRUE(fudge);
    ASSERT_EQ(fudge->GetList()->GetItemCount(), 9);
    EXPECT_EQ(RowOf(*fudge, 0), (Row{"-4", "1", "0.01235", "1", "0.01235"}));
    EXPECT_EQ(RowOf(*fudge, 4), (Row{"0", "19", "0.2346", "0.6173", "0.6173"}));
    EXPECT_EQ(fudge->GetNote(),
              "For one roll of 4dF, out of 81 equally likely outcomes; a repeated roll (\"3 of\") is not added up.");

    Compose("Shadowrun", 1);
    DistributionWindow* exploding = Open("1dShadowrun");
    ASSERT_TRUE(exploding);
    const long lines = exploding->GetList()->GetItemCount();
    ASSERT_EQ(lines, 5 * 64 + 1);
    EXPECT_EQ(RowOf(*exploding, lines - 1), (Row{"beyond", "1", "1.579e-50", "", ""}));
    EXPECT_EQ(RowOf(*exploding, lines - 2)[0], "383");
    EXPECT_NE(exploding->GetSummary().Find("; beyond the depth bound 1.579e-50"), wxNOT_FOUND);
    EXPECT_NE(exploding->GetNote().Find("6.334e+49 (a number of 50 digits) equally likely outcomes"), wxNOT_FOUND);
    // Both windows stay open: each command opens its own.
    EXPECT_TRUE(FindDistributionWindow("Distribution of 4dF"));
}

TEST_F(DistributionWindowTest, TextTableShowsOneLinePerResult)
{
    StartProgram();
    RefPtr<CustomDice> loot(new CustomDice("Loot", 0));
    loot->textTable = true;
    loot->AddTextSlot(2, "Gold", RefPtr<CustomDice>());
    loot->AddTextSlot(1, "[[2d6]] coins", RefPtr<CustomDice>());
    loot->AddTextSlot(1, "Gold", RefPtr<CustomDice>());
    loot->baseProb = 5;
    CustomDiceManager::Get().Add(loot);
    window->RefreshDiceTypes();

    ui().ChooseType("Loot");
    DistributionWindow* shown = Open("Loot");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->GetList()->GetHeading(0), "result");
    ASSERT_EQ(shown->GetList()->GetItemCount(), 3);
    EXPECT_EQ(RowOf(*shown, 0), (Row{"Gold", "3", "0.6", "", ""}));
    EXPECT_EQ(RowOf(*shown, 1), (Row{"[[2d6]] coins", "1", "0.2", "", ""}));
    EXPECT_EQ(RowOf(*shown, 2), (Row{"no result", "1", "0.2", "", ""}));
    EXPECT_EQ(shown->GetSummary(), "Most likely Gold (0.6)");

    // Assistive tools read the table row by row, cell by cell.
    const std::vector<std::string> cells{"Gold", "3", "0.6", "", "",          "[[2d6]] coins", "1", "0.2", "", "",
                                         "no result", "1", "0.2", "", ""};
    EXPECT_TRUE(WaitFor([&] { return AccessibleCellNames(*shown->GetList()) == cells; }));
    EXPECT_EQ(AccessibleCellNames(*shown->GetList()), cells);
}

// Ctrl+D reaches the command from a text field and from a list, Ctrl+C in
// the window's list copies the table, Ctrl+W closes the window alone.
TEST_F(DistributionWindowTest, ShortcutsOpenCopyAndClose)
{
    StartProgram();
    Compose("6", 2);
    const MainWindowDriver w = ui();
    PressKey(w.Text(DicerWindow::ID_MODIFIER), 'd');
    DistributionWindow* shown = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (shown = FindDistributionWindow("Distribution of 2d6")); }));
    ASSERT_TRUE(WaitFor([&] { return shown->IsShownOnScreen(); }));

    Compose("20", 2, 1);
    PressKey(w.Types(), 'd');
    ASSERT_TRUE(WaitFor([] { return FindDistributionWindow("Distribution of 2d20 drop low 1") != nullptr; }));

    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    PressKey(*shown->GetList(), 'c');
    wxString copied;
    EXPECT_TRUE(WaitFor([&] {
        if (!wxTheClipboard->Open())
            return false;
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            copied = data.GetText();
        wxTheClipboard->Close();
        return !copied.empty();
    }));
    EXPECT_EQ(copied, "total\tcount\tprobability\tat least\tat most\r\n"
                      "2\t1\t0.02778\t1\t0.02778\r\n"
                      "3\t2\t0.05556\t0.9722\t0.08333\r\n"
                      "4\t3\t0.08333\t0.9167\t0.1667\r\n"
                      "5\t4\t0.1111\t0.8333\t0.2778\r\n"
                      "6\t5\t0.1389\t0.7222\t0.4167\r\n"
                      "7\t6\t0.1667\t0.5833\t0.5833\r\n"
                      "8\t5\t0.1389\t0.4167\t0.7222\r\n"
                      "9\t4\t0.1111\t0.2778\t0.8333\r\n"
                      "10\t3\t0.08333\t0.1667\t0.9167\r\n"
                      "11\t2\t0.05556\t0.08333\t0.9722\r\n"
                      "12\t1\t0.02778\t0.02778\t1\r\n");

    PressKey(*shown->GetList(), 'w');
    EXPECT_TRUE(WaitFor([] { return FindDistributionWindow("Distribution of 2d6") == nullptr; }));
    EXPECT_TRUE(FindDistributionWindow("Distribution of 2d20 drop low 1"));
    EXPECT_TRUE(window->IsShown());
}

// Copy and Save of a long table show their progress with Cancel (made to
// appear at once here); Cancel leaves the clipboard and the file as they
// were, and nothing is left busy.
TEST_F(DistributionWindowTest, LongCopyAndSaveShowProgressAndCancel)
{
    StartProgram();
    Compose("8", 3000);
    DistributionWindow* shown = Open("3000d8");
    ASSERT_TRUE(shown);
    LongCommandProgress::AppearAtOnce(true);
    SetClipboardText("before");
    {
        ProgressDialogWatcher watcher(true);
        PressKey(*shown->GetList(), 'c');
        EXPECT_TRUE(WaitFor([&] { return watcher.seen && !AnyProgressDialogLeft(); }));
        EXPECT_EQ(watcher.title, "Copy");
        EXPECT_EQ(watcher.message, "Making the table of 3000d8...");
        EXPECT_TRUE(watcher.busy);
    }
    EXPECT_EQ(ClipboardText(), "before");

    const wxString kept = Path("kept.csv");
    {
        std::ofstream(kept.fn_str()) << "mine";
    }
    {
        ProgressDialogWatcher watcher(true);
        wxTEST_DIALOG(
            {
                wxCommandEvent command(wxEVT_BUTTON, wxID_SAVEAS);
                command.SetEventObject(shown);
                shown->ProcessWindowEvent(command);
            },
            ExpectFilePath(kept));
        EXPECT_TRUE(watcher.seen);
        EXPECT_EQ(watcher.title, "Save as CSV");
    }
    LongCommandProgress::AppearAtOnce(false);
    EXPECT_EQ(ReadBytes(kept), "mine");
    EXPECT_FALSE(AnyProgressDialogLeft());
    EXPECT_FALSE(wxIsBusy());
}

// Save as CSV: the file dialog's choice is written and reads back as the
// table; a ".csv" is added to a name without one; a place that cannot be
// written is said so.
TEST_F(DistributionWindowTest, SaveAsCsvWritesAFileThatReadsBack)
{
    StartProgram();
    Compose("6", 4, 1);
    DistributionWindow* shown = Open("4d6 drop low 1");
    ASSERT_TRUE(shown);
    const auto save = [shown] {
        wxCommandEvent command(wxEVT_BUTTON, wxID_SAVEAS);
        command.SetEventObject(shown);
        shown->ProcessWindowEvent(command);
    };

    wxTEST_DIALOG(save(), ExpectFilePath(Path("scores")));
    const std::string written = ReadBytes(Path("scores.csv"));
    std::string expected;
    shown->GetTable().AppendCsv(expected);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.rfind("total,count,probability,at least,at most\r\n3,1,0.0007716,1,0.0007716\r\n", 0), 0u);
    EXPECT_NE(written.find("\r\n18,21,0.0162,0.0162,1\r\n"), std::string::npos);

    // A file made read-only is not written over.
    const wxString kept = Path("kept.csv");
    {
        std::ofstream(kept.fn_str()) << "mine";
    }
    ASSERT_TRUE(wxFileName(kept).SetPermissions(wxPOSIX_USER_READ));
    wxTEST_DIALOG(save(), ExpectFilePath(kept),
                  ExpectMessageBox(shown, "Save as CSV", "Could not save \"" + kept + "\"."));
    EXPECT_EQ(ReadBytes(kept), "mine");
}

// A roll whose exact distribution would take too long is refused with a
// message, and one that rolling cannot give a number for (a text table as
// the base roll) gets the message rolling gets; no window opens.
TEST_F(DistributionWindowTest, RollsItCannotComputeAreRefusedWithAMessage)
{
    StartProgram();
    Compose("6", 10000, 5000);
    ASSERT_EQ(window->GetRollLabel(), "1 of 10000d6 drop low 5000");
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DISTRIBUTION),
                  ExpectMessageBox(window, "Distribution", DistributionTooLargeMessage("10000d6 drop low 5000"),
                                   wxICON_INFORMATION, wxID_OK));
    EXPECT_FALSE(FindDistributionWindow("Distribution of 10000d6 drop low 5000"));

    RefPtr<CustomDice> table(new CustomDice("Table", 0));
    table->SetName("T");
    table->textTable = true;
    table->AddTextSlot(1, "x", RefPtr<CustomDice>());
    CustomDiceManager::Get().Add(table);
    RefPtr<CustomDice> based(new CustomDice("Based", 0));
    based->AddSlot(1, 1, RefPtr<CustomDice>());
    DiceRoll baseRoll;
    ASSERT_TRUE(baseRoll.Parse("2dT"));
    based->SetBaseRoll(baseRoll);
    CustomDiceManager::Get().Add(based);
    window->RefreshDiceTypes();
    Compose("Based", 1);
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DISTRIBUTION),
                  ExpectMessageBox(window, "Error", "Invalid integer roll on text table"));
    EXPECT_FALSE(FindDistributionWindow("Distribution of 1dBased"));
    // A die whose base roll is 2147483647 dice of a die that always rolls
    // 8,589,934,588: its lowest total does not fit in 64 bits.
    RefPtr<CustomDice> huge(new CustomDice("Huge", 0));
    huge->AddSlot(1, INT32_MAX, RefPtr<CustomDice>());
    huge->modifier = INT32_MAX;
    RefPtr<CustomDice> twice(new CustomDice("Twice", 0));
    twice->AddSlot(1, INT32_MAX, huge);
    twice->modifier = INT32_MAX;
    RefPtr<CustomDice> piled(new CustomDice("Piled", 0));
    for (const RefPtr<CustomDice>& die : {huge, twice, piled})
        CustomDiceManager::Get().Add(die);
    ASSERT_TRUE(baseRoll.Parse("2147483647dTwice"));
    piled->SetBaseRoll(baseRoll);
    window->RefreshDiceTypes();
    Compose("Piled", 1);
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DISTRIBUTION),
                  ExpectMessageBox(window, "Error", "The totals of this roll go beyond the range of 64-bit numbers."));
    EXPECT_FALSE(FindDistributionWindow("Distribution of 1dPiled"));
}
