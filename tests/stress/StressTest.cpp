// The big commands at their limits, on real windows: they give their results
// or a message, never a crash. Kept out of the ordinary test run (they take
// minutes and gigabytes); scripts/stress.sh runs them and prints each figure
// they measure as a line starting "FIGURE".

#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"
#include "QuickRollDriver.h"
#include "MultiplyingTables.h"
#include "UiTestSupport.h"

#include "ui/probability/ProbabilityWindow.h"
#include "core/probability/ProbabilityDistribution.h"
#include "core/probability/RollDistribution.h"
#include "core/dice/CustomDiceManager.h"

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<ProbabilityWindow*> ProbabilityWindows()
{
    std::vector<ProbabilityWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (ProbabilityWindow* probability = dynamic_cast<ProbabilityWindow*>(window))
            windows.push_back(probability);
    return windows;
}

// Answers every modal dialog with OK while it lives and keeps the message of
// the last one: for commands that may give results or a message, either of
// which is right.
class AnyMessage : public wxModalDialogHook
{
public:
    AnyMessage() { Register(); }
    ~AnyMessage() override { Unregister(); }
    wxString message;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        if (wxMessageDialog* box = dynamic_cast<wxMessageDialog*>(dialog))
            message = box->GetCaption() + ": " + box->GetMessage();
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

class StressTest : public ProgramTest
{
protected:
    MainWindowDriver ui() const { return MainWindowDriver(window); }

    // A standard die of any number of sides, as the registry holds 6 and 20.
    void AddStandardDie(int sides) const
    {
        CustomDiceManager::Get().Add(RefPtr<CustomDice>(new CustomDice(wxString::Format("%d", sides), sides)));
        window->RefreshDiceTypes();
    }
    void SetRoll(int dice, const wxString& type) const
    {
        ui().SetDice(dice);
        ui().ChooseType(type);
    }
    ProbabilityWindow* Probability() const
    {
        const size_t before = ProbabilityWindows().size();
        ui().Command(DicerWindow::ID_PROBABILITY);
        const std::vector<ProbabilityWindow*> windows = ProbabilityWindows();
        return windows.size() == before + 1 ? windows.back() : nullptr;
    }
};
} // namespace

// The most the main window asks for: results, or the "Memory Error" box when
// the machine has not the 400 MB they take.
TEST_F(StressTest, TenThousandRollsOfTenThousandDice)
{
    StartProgram();
    SetRoll(10000, "6");
    ui().SetText(DicerWindow::ID_ROLLS, "10000");
    const auto start = std::chrono::steady_clock::now();
    AnyMessage box;
    ui().Roll();
    const double seconds = SecondsSince(start);
    if (box.shown)
        EXPECT_EQ(box.message, "Memory Error: Couldn't allocate enough memory for dice buffer.");
    else
        EXPECT_EQ(ui().Lines().size(), 10000u);
    std::printf("FIGURE 10000 rolls of 10000d6: %s in %.1f s\n",
                box.shown ? "Memory Error box" : "10000 result lines", seconds);
}

// The largest tables the probability window computes, and the first it
// refuses, for 10000 dice and for two dice.
TEST_F(StressTest, LargestProbabilityAcceptedAndFirstRefused)
{
    StartProgram();
    for (const int dice : {10000, 2})
    {
        int sides = 2;
        while (ProbabilityDistribution::Fits(dice, int64_t(sides) * 2))
            sides *= 2;
        int high = sides * 2;
        while (high - sides > 1)
        {
            const int middle = sides + (high - sides) / 2;
            (ProbabilityDistribution::Fits(dice, middle) ? sides : high) = middle;
        }
        // Few dice reach the window's bound on its lines first.
        const int byLines = int((ProbabilityWindow::kMaxLines - 1) / dice + 1);
        const bool linesBound = byLines < sides;
        sides = std::min(sides, byLines);
        AddStandardDie(sides);
        AddStandardDie(sides + 1);

        SetRoll(dice, wxString::Format("%d", sides));
        const auto start = std::chrono::steady_clock::now();
        ProbabilityWindow* shown = Probability();
        const double seconds = SecondsSince(start);
        ASSERT_NE(shown, nullptr) << dice << "d" << sides;
        EXPECT_EQ(shown->GetTitle(), wxString::Format("Probability of %dd%d", dice, sides));
        shown->Destroy();
        ASSERT_TRUE(WaitFor([] { return ProbabilityWindows().empty(); }));

        SetRoll(dice, wxString::Format("%d", sides + 1));
        const wxString refusal =
            linesBound ? wxString::Format("The probability of %dd%d has too many totals to list: %lld, more than the "
                                          "%lld one window lists. Try fewer dice, or dice with fewer sides.",
                                          dice, sides + 1, static_cast<long long>(int64_t(dice) * sides + 1),
                                          static_cast<long long>(ProbabilityWindow::kMaxLines))
                       : wxString::Format("The probability of %dd%d is too large to compute: its table "
                                          "would take more memory than the 1 GB one table may have. "
                                          "Try fewer dice, or dice with fewer sides.",
                                          dice, sides + 1);
        wxTEST_DIALOG(EXPECT_TRUE(window->ShowProbability()), ExpectMessageBox(window, "Memory Error", refusal));
        EXPECT_TRUE(ProbabilityWindows().empty());
        std::printf("FIGURE probability window: %dd%d opens in %.1f s, %dd%d is refused with a message\n", dice,
                    sides, seconds, dice, sides + 1);
    }
}

TEST_F(StressTest, TenProbabilityWindowsAtOnce)
{
    StartProgram();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
    {
        SetRoll(1000 * (i + 1), "6");
        ASSERT_NE(Probability(), nullptr) << i;
    }
    const double seconds = SecondsSince(start);
    const std::vector<ProbabilityWindow*> windows = ProbabilityWindows();
    ASSERT_EQ(windows.size(), 10u);
    for (ProbabilityWindow* shown : windows)
        EXPECT_TRUE(WaitFor([shown] { return shown->IsShownOnScreen(); }));
    EXPECT_EQ(windows.back()->GetTitle(), "Probability of 10000d6");
    std::printf("FIGURE 10 probability windows (1000d6 to 10000d6) open at once in %.1f s\n", seconds);
    window->Close();
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
}

// A window of 500 rolls, each taken 500 times: one click rolls them all, or
// says that its results would be too long, and the window goes on.
TEST_F(StressTest, QuickRollWindowOf500Rolls)
{
    StartProgram();
    std::string lines;
    for (int roll = 1; roll <= 500; ++roll)
        lines += "Roll" + std::to_string(roll) + ": " + std::to_string(roll) + "d6\n";
    WriteBytes(Path("many.qr"), lines);
    QuickRollWindow* quickRoll = new QuickRollWindow(DiceRoll(), wxPoint(500, 20), wxDefaultSize);
    quickRoll->LoadFile(Path("many.qr"));
    quickRoll->Show();
    ASSERT_TRUE(WaitFor([quickRoll] { return quickRoll->IsShownOnScreen(); }));
    const QuickRollDriver qr(quickRoll);
    ASSERT_EQ(qr.RollMenus().size(), 500u);

    auto start = std::chrono::steady_clock::now();
    qr.Click();
    ASSERT_TRUE(WaitFor([&] { return !qr.Results().GetLabelText().empty(); }));
    const double once = SecondsSince(start);
    const size_t length = qr.Results().GetLabelText().length();
    std::printf("FIGURE QuickRoll window of 500 rolls (1d6 to 500d6): a click in %.2f s, %zu characters of results\n",
                once, length);

    // Every roll 500 times.
    for (size_t position = 0; position < 500; ++position)
        wxTEST_DIALOG(qr.RunRollCommand(position, "Set # of rolls..."),
                      AnswerNumber(quickRoll, wxString::Format("Set the roll Roll%zu to how many rolls?", position + 1),
                                   1, 500));
    EXPECT_EQ(qr.RollMenus().back(), "Roll500: 500 of 500d6");
    const wxString before = qr.Results().GetLabelText();
    start = std::chrono::steady_clock::now();
    {
        AnyMessage box;
        qr.Click();
        WaitFor([&] { return box.shown > 0 || qr.Results().GetLabelText() != before; });
        const double all = SecondsSince(start);
        std::printf("FIGURE QuickRoll window of 500 rolls, each 500 times: %s after %.2f s\n",
                    box.shown ? ("message \"" + std::string(box.message.utf8_str()) + "\"").c_str()
                              : wxString::Format("rolled, %zu characters", qr.Results().GetLabelText().length())
                                    .utf8_str()
                                    .data(),
                    all);
    }
    // The window goes on: with fewer rolls a click rolls again.
    while (qr.RollMenus().size() > 10)
        qr.RunRollCommand(qr.RollMenus().size() - 1, "Remove roll");
    const wxString last = qr.Results().GetLabelText();
    qr.Click();
    EXPECT_TRUE(WaitFor([&] { return qr.Results().GetLabelText() != last; }));
}

// A file of 100,000 dice of six slots each (some 70 MB): the program starts
// with all of them and writes them back at exit.
TEST_F(StressTest, CustomDiceFileOf100000Dice)
{
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CustomDiceList>\n";
    for (int id = 0; id < 100000; ++id)
    {
        file += "  <CustomDie ID=\"" + std::to_string(id) + "\" Name=\"D" + std::to_string(id) +
                "\">\n    <LongName>Die " + std::to_string(id) +
                "</LongName>\n    <BaseProb>0</BaseProb>\n    <Mod>0</Mod>\n    <TextTable>false</TextTable>\n"
                "    <Slots>\n";
        for (int value = 1; value <= 6; ++value)
            file += "      <Slot>\n        <Prob>1</Prob>\n        <Value>" + std::to_string(value * id) +
                    "</Value>\n      </Slot>\n";
        file += "    </Slots>\n  </CustomDie>\n";
    }
    file += "</CustomDiceList>\n";
    WriteBytes(Path("CustomDice.xml"), file);

    auto start = std::chrono::steady_clock::now();
    StartProgram();
    const double startSeconds = SecondsSince(start);
    size_t dice = 0;
    for (const auto& die : CustomDiceManager::Get().GetDice())
        dice += die ? 1 : 0;
    EXPECT_EQ(dice, 100000u);
    start = std::chrono::steady_clock::now();
    StopProgram();
    const double exitSeconds = SecondsSince(start);
    EXPECT_EQ(ReadBytes(Path("CustomDice.xml")).size(), file.size());
    std::printf("FIGURE CustomDice.xml of 100,000 dice (%.0f MB): start with the main window shown in %.1f s, "
                "exit with the file written and checked in %.1f s\n",
                file.size() / 1e6, startSeconds, exitSeconds);
}

// A "CustomDice.xml" that cannot be read is kept aside at the first exit and
// never touched again, however often the program starts and exits.
TEST_F(StressTest, UnreadableCustomDiceFileSurvivesManyStartsAndExits)
{
    const std::string unreadable = "<CustomDiceList><CustomDie ID=\"1\" Name=\"lost\"></CustomDiceList";
    WriteBytes(Path("CustomDice.xml"), unreadable);
    constexpr int kRuns = 50;
    for (int run = 0; run < kRuns; ++run)
    {
        StartProgram();
        EXPECT_TRUE(CustomDiceManager::Get().FindByLongName("Fudge")) << run;
        StopProgram();
    }
    EXPECT_EQ(ReadBytes(Path("CustomDice.xml.unreadable")), unreadable);
    EXPECT_FALSE(wxFileName::Exists(Path("CustomDice.xml.unreadable-2")));
    EXPECT_NE(ReadBytes(Path("CustomDice.xml")).find("Fudge"), std::string::npos);
    std::printf("FIGURE unreadable CustomDice.xml, %d starts and exits: kept whole as CustomDice.xml.unreadable, "
                "the built-in dice used\n",
                kRuns);
}

// A "rolls" file of a million lines: the window is up with every entry, and
// Quit writes them all back at once (the list draws only the rows in view).
TEST_F(StressTest, RollsFileOfAMillionLines)
{
    std::string file;
    for (int i = 0; i < 1000000; ++i)
        file += std::to_string(i % 9 + 1) + " of " + std::to_string(i % 100 + 1) + "d6+" + std::to_string(i) + "\n";
    WriteBytes(Path("rolls"), file);
    auto start = std::chrono::steady_clock::now();
    StartProgram();
    const double startSeconds = SecondsSince(start);
    EXPECT_EQ(ui().Saved().GetItemCount(), 1000000);
    start = std::chrono::steady_clock::now();
    StopProgram();
    const double quitSeconds = SecondsSince(start);
    EXPECT_EQ(ReadBytes(Path("rolls")), file);
    std::printf("FIGURE rolls file of 1,000,000 lines (%.0f MB): window up in %.1f s, Quit with the file written "
                "in %.1f s\n",
                file.size() / 1e6, startSeconds, quitSeconds);
}

// Dice of 200,000 slots: the distribution of a text table of as many texts,
// and 10 rolls of 10000 such dice from the main window.
TEST_F(StressTest, DiceOf200000Slots)
{
    StartProgram();
    RefPtr<CustomDice> table(new CustomDice("Big table", 0));
    table->SetName("BT");
    table->textTable = true;
    RefPtr<CustomDice> die(new CustomDice("Big die", 0));
    die->SetName("BD");
    for (int i = 0; i < 200000; ++i)
    {
        table->AddTextSlot(1, wxString::Format("Result %d", i), RefPtr<CustomDice>());
        die->AddSlot(1, i % 6 + 1, RefPtr<CustomDice>());
    }
    CustomDiceManager::Get().Add(table);
    CustomDiceManager::Get().Add(die);
    window->RefreshDiceTypes();

    DiceRoll tableRoll;
    ASSERT_TRUE(tableRoll.Parse("Big table"));
    auto start = std::chrono::steady_clock::now();
    const std::unique_ptr<RollDistribution> distribution = RollDistribution::Compute(tableRoll);
    const double tableSeconds = SecondsSince(start);
    EXPECT_EQ(distribution->results.size(), 200000u);

    SetRoll(10000, "Big die");
    ui().SetText(DicerWindow::ID_ROLLS, "10");
    start = std::chrono::steady_clock::now();
    ui().Roll();
    const double rollSeconds = SecondsSince(start);
    EXPECT_EQ(ui().Lines().size(), 10u);
    std::printf("FIGURE dice of 200,000 slots: the distribution of a table of 200,000 texts in %.2f s; 10 rolls of "
                "10000 such dice in %.2f s\n",
                tableSeconds, rollSeconds);
}

// A "CustomDice.xml" whose one slot text is 5,000,000 lines long loads whole.
TEST_F(StressTest, CustomDiceFileWithAText5000000LinesLong)
{
    std::string text;
    for (int i = 0; i < 5000000; ++i)
        text += "x\n";
    const std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CustomDiceList>\n"
                             "<CustomDie ID=\"1\" Name=\"Long\">\n<LongName>Long</LongName>\n<BaseProb>0</BaseProb>\n"
                             "<Mod>0</Mod>\n<TextTable>true</TextTable>\n<Slots>\n<Slot>\n<Prob>1</Prob>\n<Value>" +
                             text + "</Value>\n</Slot>\n</Slots>\n</CustomDie>\n</CustomDiceList>\n";
    WriteBytes(Path("CustomDice.xml"), file);
    const auto start = std::chrono::steady_clock::now();
    StartProgram();
    const double seconds = SecondsSince(start);
    RefPtr<CustomDice> loaded = CustomDiceManager::Get().FindByLongName("Long");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->slots.size(), 1u);
    EXPECT_EQ(loaded->slots[0].text.length(), text.size());
    std::printf("FIGURE CustomDice.xml with one text of 5,000,000 lines (%.0f MB): main window up in %.1f s\n",
                file.size() / 1e6, seconds);
}

// A "CustomDice.xml" of 400,000 dice, each nesting the one before: the
// distribution of the last (Ctrl+D) is measured without the call stack, and
// exit frees the chain without it, after the file is written.
TEST_F(StressTest, ChainOf400000NestedDice)
{
    const int kDice = 400000;
    std::string file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CustomDiceList>\n";
    for (int id = 0; id < kDice; ++id)
    {
        file += "  <CustomDie ID=\"" + std::to_string(id) + "\" Name=\"C" + std::to_string(id) +
                "\">\n    <LongName>Chain " + std::to_string(id) +
                "</LongName>\n    <BaseProb>0</BaseProb>\n    <Mod>0</Mod>\n    <TextTable>false</TextTable>\n"
                "    <Slots>\n      <Slot>\n        <Prob>1</Prob>\n        <Value>1</Value>\n";
        if (id > 0)
            file += "        <NestedCustom ID=\"" + std::to_string(id - 1) + "\" Name=\"C" + std::to_string(id - 1) +
                    "\"/>\n";
        file += "      </Slot>\n    </Slots>\n  </CustomDie>\n";
    }
    file += "</CustomDiceList>\n";
    WriteBytes(Path("CustomDice.xml"), file);

    auto start = std::chrono::steady_clock::now();
    StartProgram();
    const double startSeconds = SecondsSince(start);
    SetRoll(1, "Chain " + std::to_string(kDice - 1));
    start = std::chrono::steady_clock::now();
    const size_t windows = wxTopLevelWindows.size();
    ui().Command(DicerWindow::ID_DISTRIBUTION);
    const double distributionSeconds = SecondsSince(start);
    EXPECT_EQ(wxTopLevelWindows.size(), windows + 1);
    start = std::chrono::steady_clock::now();
    StopProgram();
    const double exitSeconds = SecondsSince(start);
    EXPECT_EQ(ReadBytes(Path("CustomDice.xml")).size() > file.size() / 2, true);
    std::printf("FIGURE CustomDice.xml of 400,000 dice each nesting the one before (%.0f MB): start in %.1f s, "
                "distribution of the last in %.1f s, exit with the file written in %.1f s\n",
                file.size() / 1e6, startSeconds, distributionSeconds, exitSeconds);
}

// Text tables embedding tables, from a few kilobytes: one roll would write
// 10^10 characters. A QuickRoll file holding it opens
// at once (nothing is rolled to measure it), a click is refused with the
// budget's message, and so is Roll in the main window.
TEST_F(StressTest, TextTablesThatMultiplyTheirLength)
{
    StartProgram();
    AddMultiplyingTables(CustomDiceManager::Get(), "Level", 3, 10000);
    window->RefreshDiceTypes();
    WriteBytes(Path("hoard.qr"), "Hoard: 1dLevel3\n");
    auto start = std::chrono::steady_clock::now();
    QuickRollWindow* quickRoll = OpenQuickRollWindow(Path("hoard.qr"));
    const double openSeconds = SecondsSince(start);
    ASSERT_TRUE(quickRoll);
    AnyMessage messages;
    start = std::chrono::steady_clock::now();
    QuickRollDriver(quickRoll).Click();
    const double clickSeconds = SecondsSince(start);
    EXPECT_EQ(messages.message.rfind("Error: Rolling stopped: this command would roll more than", 0), 0u)
        << messages.message;
    const wxString clickMessage = messages.message;
    SetRoll(1, "Level3");
    start = std::chrono::steady_clock::now();
    ui().Roll();
    const double rollSeconds = SecondsSince(start);
    EXPECT_EQ(messages.shown, 2);
    std::printf("FIGURE text tables that multiply to 10^10 characters: a QuickRoll file of it opens in %.2f s; "
                "a click is refused in %.1f s, Roll in the main window in %.1f s\n",
                openSeconds, clickSeconds, rollSeconds);
    quickRoll->Destroy();
}

// A QuickRoll file of 10,000 rolls: every menu item has an identifier the
// toolkit takes (its assertion fails the test otherwise), and the last
// roll's commands reach it.
TEST_F(StressTest, QuickRollWindowOf10000Rolls)
{
    StartProgram();
    std::string lines;
    for (int dice = 1; dice <= 10000; ++dice)
        lines += "Roll" + std::to_string(dice) + ": " + std::to_string(dice) + "d1\n";
    WriteBytes(Path("many.qr"), lines);
    auto start = std::chrono::steady_clock::now();
    QuickRollWindow* quickRoll = OpenQuickRollWindow(Path("many.qr"));
    const double openSeconds = SecondsSince(start);
    ASSERT_TRUE(quickRoll);
    const QuickRollDriver qr(quickRoll);
    start = std::chrono::steady_clock::now();
    qr.RunRollCommand(9999, "Increase rolls");
    const double commandSeconds = SecondsSince(start);
    EXPECT_EQ(qr.RollMenus()[9999], "Roll10000: 2 of 10000d1");
    std::printf("FIGURE QuickRoll file of 10,000 rolls: opens in %.1f s, a command of the last roll in %.1f s\n",
                openSeconds, commandSeconds);
    quickRoll->Destroy();
}
