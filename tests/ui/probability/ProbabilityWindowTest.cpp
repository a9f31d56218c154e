// The main window's Probability command and the windows it opens: their
// titles and lines, the keys Ctrl+P, Ctrl+C and Ctrl+W pressed as the user
// presses them, the clipboard read back, rolls without a distribution, tables
// too large to compute or to copy, and Cancel clicked in the progress dialog.

#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"
#include "ProgressDialogWatcher.h"

#include "ui/widgets/LongCommandProgress.h"
#include "ui/probability/ProbabilityWindow.h"
#include "ui/widgets/VirtualTextList.h"
#include "core/dice/CustomDiceManager.h"

#include <gmpxx.h>
#include <vector>
#include <wx/button.h>

namespace
{
std::vector<ProbabilityWindow*> ProbabilityWindows()
{
    std::vector<ProbabilityWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (ProbabilityWindow* probability = dynamic_cast<ProbabilityWindow*>(window);
            probability && !probability->IsBeingDeleted())
            windows.push_back(probability);
    return windows;
}

std::vector<wxString> Lines(const ProbabilityWindow& window)
{
    std::vector<wxString> lines;
    for (long i = 0; i < window.distributionList->GetItemCount(); ++i)
        lines.push_back(window.distributionList->GetItemText(i));
    return lines;
}

std::string Decimal(unsigned long base, unsigned long exponent)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), base, exponent);
    return power.get_str();
}

// The clipboard's text as its bytes: the lines of 10000d6 as a wxString
// would take 2.7 GB.
class ClipboardBytes : public wxTextDataObject
{
public:
    using wxTextDataObject::SetData;
    bool SetData(const wxDataFormat&, size_t length, const void* data) override
    {
        bytes.assign(static_cast<const char*>(data), length);
        return true;
    }

    std::string bytes;
};

std::string ReadClipboardBytes()
{
    wxClipboardLocker clipboard;
    ClipboardBytes data;
    if (!clipboard || !wxTheClipboard->GetData(data))
        return "(nothing)";
    return std::move(data.bytes);
}

// For one test, every progress dialog appears at once, however short the work.
class ProgressAtOnce
{
public:
    ProgressAtOnce() { LongCommandProgress::AppearAtOnce(true); }
    ~ProgressAtOnce() { LongCommandProgress::AppearAtOnce(false); }
};
} // namespace

class ProbabilityWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
    }

    MainWindowDriver ui() const { return MainWindowDriver(window); }

    void SetRoll(int dice, const wxString& type, const wxString& modifier = "0") const
    {
        ui().SetDice(dice);
        ui().ChooseType(type);
        ui().SetText(DicerWindow::ID_MODIFIER, modifier);
    }
    // A standard die of any number of sides, as the registry holds 6 and 20.
    void AddStandardDie(int sides) const
    {
        CustomDiceManager::Get().Add(RefPtr<CustomDice>(new CustomDice(wxString::Format("%d", sides), sides)));
        window->RefreshDiceTypes();
    }
    // Presses Ctrl+C in the window, which answers with this error message.
    static void CopyExpectingError(ProbabilityWindow& shown, const wxString& caption, const wxString& message)
    {
        bool shownMessage = false;
        wxTEST_DIALOG(
            {
                PressKey(*shown.distributionList, 'c');
                WaitFor([&] { return shownMessage; }, 10000);
            },
            ExpectMessageBox(&shown, caption, message, &shownMessage));
    }
    // The command as the menu sends it; returns the window it opened.
    ProbabilityWindow* Probability() const
    {
        const size_t before = ProbabilityWindows().size();
        ui().Command(DicerWindow::ID_PROBABILITY);
        const std::vector<ProbabilityWindow*> windows = ProbabilityWindows();
        return windows.size() == before + 1 ? windows.back() : nullptr;
    }
};

// The worked rolls, each in a window of its own: the title names the dice
// and the modifier, never the number of rolls or a drop clause.
TEST_F(ProbabilityWindowTest, ShowsTheTitleAndLinesOfTheRoll)
{
    struct Case
    {
        int dice;
        const char* modifier;
        bool dropLow;
        const char* title;
        std::vector<wxString> lines; // all of them, or the first and the last
        long lineCount;
    };
    const Case cases[] = {
        {2, "0", false, "Probability of 2d6",
         {"2 - 1/36 (0.02778)", "3 - 2/36 (0.05556)", "4 - 3/36 (0.08333)", "5 - 4/36 (0.1111)", "6 - 5/36 (0.1389)",
          "7 - 6/36 (0.1667)", "8 - 5/36 (0.1389)", "9 - 4/36 (0.1111)", "10 - 3/36 (0.08333)", "11 - 2/36 (0.05556)",
          "12 - 1/36 (0.02778)"},
         11},
        {2, "-2", false, "Probability of 2d6-2", {"0 - 1/36 (0.02778)", "10 - 1/36 (0.02778)"}, 11},
        {1, "3", false, "Probability of 1d6+3", {"4 - 1/6 (0.1667)", "9 - 1/6 (0.1667)"}, 6},
        {4, "0", true, "Probability of 4d6", {"4 - 1/1296 (0.0007716)", "24 - 1/1296 (0.0007716)"}, 21},
    };
    ui().SetText(DicerWindow::ID_ROLLS, "3");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        SetRoll(c.dice, "6", c.modifier);
        ui().SetCheck(DicerWindow::ID_DROP_CHECK, c.dropLow);
        ProbabilityWindow* shown = Probability();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->GetTitle(), c.title);
        EXPECT_TRUE(shown->IsShown());
        EXPECT_EQ(shown->GetParent(), window);
        EXPECT_EQ(wxTheApp->GetTopWindow(), shown);
        EXPECT_EQ(shown->GetPosition(), wxPoint(100, 100));
        const std::vector<wxString> lines = Lines(*shown);
        ASSERT_EQ(static_cast<long>(lines.size()), c.lineCount);
        if (c.lines.size() == lines.size())
            EXPECT_EQ(lines, c.lines);
        else
            EXPECT_EQ((std::vector<wxString>{lines.front(), lines.back()}), c.lines);
    }
    EXPECT_EQ(ProbabilityWindows().size(), std::size(cases));
    EXPECT_FALSE(wxIsBusy());
}

// The list opens at 240 x 240 pixels, the least the window allows, and fills
// the window when it grows. Clicking a line selects it, and no more.
TEST_F(ProbabilityWindowTest, ListFillsTheWindowWhichCannotShrinkBelowIt)
{
    SetRoll(2, "6");
    ProbabilityWindow* shown = Probability();
    ASSERT_NE(shown, nullptr);
    VirtualTextList& list = *shown->distributionList;
    ASSERT_TRUE(WaitFor([&] { return list.IsShownOnScreen(); }));
    EXPECT_EQ(list.GetSize(), wxSize(240, 240));
    const wxSize opened = shown->GetSize();

    shown->SetSize(wxSize(100, 100));
    EXPECT_EQ(shown->GetSize(), opened);
    shown->SetSize(opened + wxSize(200, 150));
    EXPECT_TRUE(WaitFor([&] { return list.GetSize() == wxSize(440, 390); })) << list.GetSize().x;

    wxRect row;
    ASSERT_TRUE(list.GetRowRect(3, row));
    wxUIActionSimulator mouse;
    mouse.MouseMove(list.ClientToScreen(row.GetPosition() + wxPoint(20, row.height / 2)));
    mouse.MouseClick();
    EXPECT_TRUE(WaitFor([&] { return list.GetSelection() == 3; }));
    EXPECT_EQ(list.GetItemCount(), 11);
    EXPECT_EQ(ProbabilityWindows().size(), 1u);
}

// Ctrl+C puts every line on the clipboard, each ended by "\r\n", whichever
// line is selected.
TEST_F(ProbabilityWindowTest, CtrlCCopiesEveryLine)
{
    SetRoll(2, "6");
    ProbabilityWindow* shown = Probability();
    ASSERT_NE(shown, nullptr);
    shown->distributionList->SetSelection(4);
    SetClipboardText("(before)");
    PressKey(*shown->distributionList, 'c');
    const wxString expected = "2 - 1/36 (0.02778)\r\n3 - 2/36 (0.05556)\r\n4 - 3/36 (0.08333)\r\n"
                              "5 - 4/36 (0.1111)\r\n6 - 5/36 (0.1389)\r\n7 - 6/36 (0.1667)\r\n"
                              "8 - 5/36 (0.1389)\r\n9 - 4/36 (0.1111)\r\n10 - 3/36 (0.08333)\r\n"
                              "11 - 2/36 (0.05556)\r\n12 - 1/36 (0.02778)\r\n";
    EXPECT_TRUE(WaitFor([&] { return ClipboardText() == expected; })) << ClipboardText();
    EXPECT_EQ(ProbabilityWindows().size(), 1u);
}

// Several windows at once; Ctrl+W closes the one it is pressed in, and the
// main window's Close takes every one with it.
TEST_F(ProbabilityWindowTest, CtrlWClosesOneWindowAndTheMainWindowAll)
{
    SetRoll(2, "6");
    ProbabilityWindow* first = Probability();
    SetRoll(3, "6");
    ProbabilityWindow* second = Probability();
    SetRoll(3, "8");
    ProbabilityWindow* third = Probability();
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->GetTitle(), "Probability of 2d6");
    EXPECT_EQ(second->GetTitle(), "Probability of 3d6");
    EXPECT_EQ(third->GetTitle(), "Probability of 3d8");
    EXPECT_EQ(Lines(*second).front(), "3 - 1/216 (0.00463)");
    EXPECT_EQ(Lines(*third).back(), "24 - 1/512 (0.001953)");

    PressKey(*second->distributionList, 'w');
    EXPECT_TRUE(WaitFor([&] { return ProbabilityWindows() == std::vector<ProbabilityWindow*>{first, third}; }));
    EXPECT_TRUE(window->IsShown());

    PressKey(ui().Types(), 'w');
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    window = nullptr;
}

// Custom dice and rolls of no dice have no distribution: nothing opens, and
// no message comes (the test would fail on any dialog).
TEST_F(ProbabilityWindowTest, NothingForCustomDiceOrNoDice)
{
    SetRoll(4, "Fudge");
    EXPECT_FALSE(window->ShowProbability());
    ui().Command(DicerWindow::ID_PROBABILITY);
    SetRoll(0, "6");
    EXPECT_FALSE(window->ShowProbability());
    PressKey(ui().Types(), 'p');
    WaitFor([] { return false; }, 200);
    EXPECT_TRUE(ProbabilityWindows().empty());
    EXPECT_FALSE(wxIsBusy());
}

// Ctrl+P works with the focus in a text field and in a list, and the button
// works when clicked.
TEST_F(ProbabilityWindowTest, CtrlPAndTheButtonOpenTheWindow)
{
    SetRoll(2, "8", "1");
    PressKey(ui().Text(DicerWindow::ID_MODIFIER), 'p');
    EXPECT_TRUE(WaitFor([] { return ProbabilityWindows().size() == 1; }));
    PressKey(ui().Types(), 'p');
    EXPECT_TRUE(WaitFor([] { return ProbabilityWindows().size() == 2; }));

    wxButton& button = ui().Find<wxButton>(DicerWindow::ID_PROBABILITY);
    ASSERT_TRUE(FocusForKeys(button));
    wxUIActionSimulator mouse;
    mouse.MouseMove(button.GetScreenRect().GetPosition() + button.GetSize() / 2);
    mouse.MouseClick();
    EXPECT_TRUE(WaitFor([] { return ProbabilityWindows().size() == 3; }));
    for (ProbabilityWindow* shown : ProbabilityWindows())
        EXPECT_EQ(shown->GetTitle(), "Probability of 2d8+1");
    EXPECT_EQ(ui().Text(DicerWindow::ID_MODIFIER).GetValue(), "1");
    EXPECT_EQ(ui().Types().GetStringSelection(), "8");
}

// 1000d6: the exact integers of 779 digits stand where printf's fields
// would overflow, and the ratios lie far below any double.
TEST_F(ProbabilityWindowTest, ThousandD6ShowsExactLines)
{
    SetRoll(1000, "6");
    ProbabilityWindow* shown = Probability();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->distributionList->GetItemCount(), 5001);
    const std::string outcomes = Decimal(6, 1000);
    EXPECT_EQ(shown->distributionList->GetItemText(0), "1000 - 1/" + outcomes + " (7.059e-779)");
    EXPECT_EQ(shown->distributionList->GetItemText(5000), "6000 - 1/" + outcomes + " (7.059e-779)");
    EXPECT_TRUE(shown->distributionList->GetItemText(2500).EndsWith("/" + outcomes + " (0.007386)"));
}

// 10000 dice of 10000 sides would need terabytes: refused at once with a
// message, and no window.
TEST_F(ProbabilityWindowTest, TableTooLargeIsRefusedWithAMessage)
{
    AddStandardDie(10000);
    SetRoll(10000, "10000");
    wxTEST_DIALOG(EXPECT_TRUE(window->ShowProbability()),
                  ExpectMessageBox(window, "Memory Error",
                                   "The probability of 10000d10000 is too large to compute: its table would take "
                                   "more memory than the 1 GB one table may have. Try fewer dice, or dice with "
                                   "fewer sides."));
    EXPECT_TRUE(ProbabilityWindows().empty());
    EXPECT_FALSE(wxIsBusy());

    // Few dice of very many sides make a small table but more lines than
    // the list can hold in reasonable time and memory.
    AddStandardDie(1000001);
    SetRoll(2, "1000001");
    wxTEST_DIALOG(EXPECT_TRUE(window->ShowProbability()),
                  ExpectMessageBox(window, "Memory Error",
                                   "The probability of 2d1000001 has too many totals to list: 2000001, more than the "
                                   "2000000 one window lists. Try fewer dice, or dice with fewer sides."));
    EXPECT_TRUE(ProbabilityWindows().empty());
}

// Copies of the largest tables: 10000d6 (some 680 MB of text) reaches the
// clipboard whole; a copy memory cannot hold, or one beyond what the
// clipboard takes, ends with a message.
TEST_F(ProbabilityWindowTest, CopiesOfHugeTables)
{
    SetRoll(10000, "6");
    ProbabilityWindow* shown = Probability();
    ASSERT_NE(shown, nullptr);
    const std::string outcomes = Decimal(6, 10000);
    const std::string first = "10000 - 1/" + outcomes + " (3.073e-7782)\r\n";
    const std::string last = "60000 - 1/" + outcomes + " (3.073e-7782)\r\n";
    {
        SetClipboardText("(before)");
        PressKey(*shown->distributionList, 'c');
        std::string copied;
        ASSERT_TRUE(WaitFor([&] { return (copied = ReadClipboardBytes()).size() > 100; }, 60000));
        EXPECT_GT(copied.size(), 680000000u);
        EXPECT_EQ(copied.substr(0, first.size()), first);
        EXPECT_EQ(copied.substr(copied.size() - last.size()), last);
        size_t lineEnds = 0;
        for (size_t at = copied.find("\r\n"); at != std::string::npos; at = copied.find("\r\n", at + 2))
            ++lineEnds;
        EXPECT_EQ(lineEnds, 50001u);
        const std::string middle = "\r\n35000 - ";
        const size_t at = copied.find(middle);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(copied.substr(at + 2, copied.find("\r\n", at + 2) - at - 2),
                  shown->distributionList->GetItemText(25000).ToStdString());
    }

    // A copy that fails leaves the clipboard as it was. Not in the sanitizer
    // build: AddressSanitizer's operator new ends the program when memory
    // runs out, where the program's own throws std::bad_alloc.
    SetClipboardText("(before)");
#ifndef TESSARO_SANITIZE
    {
        AddressSpaceLimit limit(300u << 20);
        ASSERT_TRUE(limit.IsActive());
        CopyExpectingError(*shown, "Memory Error",
                           "There is not enough memory to copy the lines of the probability of 10000d6 (about "
                           "651.8 MB of text).");
    }
    EXPECT_EQ(ClipboardText(), "(before)");
#endif

    // 10000d20: some 4 GB of text.
    SetRoll(10000, "20");
    ProbabilityWindow* larger = Probability();
    ASSERT_NE(larger, nullptr);
    CopyExpectingError(*larger, "Error",
                       "The lines of the probability of 10000d20 are too long to copy: they come to about 4.1 GB "
                       "of text, and the clipboard takes at most 2.0 GB.");
    EXPECT_EQ(ClipboardText(), "(before)");
    EXPECT_EQ(ProbabilityWindows().size(), 2u);
}

// A long computation shows its progress with Cancel; Cancel ends it with no
// window, and the busy cursor ends. (The tables that fit in memory take a
// second or two at most, too short to wait for the dialog reliably: the test
// makes it appear at once, and clicks Cancel as the user does.) A quick one
// shows no dialog at all.
TEST_F(ProbabilityWindowTest, CancelInTheProgressDialogLeavesNoWindow)
{
    SetRoll(1000, "6");
    {
        ProgressDialogWatcher quick(false);
        ASSERT_NE(Probability(), nullptr);
        EXPECT_FALSE(quick.seen);
    }

    ProgressAtOnce atOnce;
    SetRoll(10000, "20");
    ProgressDialogWatcher watcher(true);
    EXPECT_TRUE(window->ShowProbability());
    ASSERT_TRUE(watcher.seen);
    EXPECT_EQ(watcher.title, "Calculating probability...");
    EXPECT_EQ(watcher.message, "Calculating the probability of 10000d20");
    EXPECT_EQ(watcher.range, 1000000);
    EXPECT_TRUE(watcher.showsRemainingTime);
    EXPECT_FALSE(watcher.showsElapsedTime);
    EXPECT_TRUE(watcher.busy);
    EXPECT_GE(watcher.clicks, 1);

    EXPECT_EQ(ProbabilityWindows().size(), 1u);
    EXPECT_FALSE(AnyProgressDialogLeft());
    EXPECT_FALSE(wxIsBusy());
    EXPECT_TRUE(window->IsEnabled());
}
