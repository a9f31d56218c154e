// QuickRoll windows as the user drives them: their popup menu and its
// commands, the dialogs those ask, the keys, the clipboard, drops of roll
// texts, QuickRoll files, and how they live beside the main window.

#include "AccessibleText.h"
#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"
#include "MouseDrag.h"
#include "QuickRollDriver.h"

#include "MultiplyingTables.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stockitem.h>

namespace
{
// Another program's text under the mouse: a left press drags it.
class TextSource : public wxStaticText
{
public:
    TextSource(wxWindow* parent, const wxString& text) : wxStaticText(parent, wxID_ANY, text)
    {
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) {
            wxTextDataObject data(GetLabel());
            wxDropSource source(data, this);
            result = source.DoDragDrop(wxDrag_CopyOnly);
        });
    }
    wxDragResult result = wxDragError;
};
} // namespace

class QuickRollWindowTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
    }

    // A new window holding this roll, shown beside the main window.
    QuickRollWindow* Open(const wxString& rollText)
    {
        DiceRoll roll;
        EXPECT_TRUE(roll.Parse(rollText)) << rollText;
        return Show(new QuickRollWindow(roll, NextTo(), wxDefaultSize));
    }
    // A new window holding the rolls of a QuickRoll file of these lines.
    QuickRollWindow* OpenFile(const std::string& lines)
    {
        WriteBytes(Path("fixture.qr"), lines);
        QuickRollWindow* quickRoll = new QuickRollWindow(DiceRoll(), NextTo(), wxDefaultSize);
        quickRoll->LoadFile(Path("fixture.qr"));
        return Show(quickRoll);
    }
    QuickRollWindow* Show(QuickRollWindow* quickRoll)
    {
        quickRoll->Show();
        EXPECT_TRUE(WaitFor([quickRoll] { return quickRoll->IsShownOnScreen(); }));
        return quickRoll;
    }
    wxPoint NextTo() const { return wxPoint(window->GetScreenRect().GetRight() + 20, 20); }

    // The QuickRoll window opened last.
    static QuickRollWindow* Newest() { return dynamic_cast<QuickRollWindow*>(wxTopLevelWindows.back()); }

    static bool IsOpen(wxWindow* frame)
    {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) != wxTopLevelWindows.end();
    }
};

TEST_F(QuickRollWindowTest, NewQuickRollShowsTheMainWindowsRollInTitleButtonAndMenu)
{
    const MainWindowDriver main(window);
    main.SetText(DicerWindow::ID_ROLLS, "4"); // not taken: the window holds the roll once
    main.SetDice(3);
    main.ChooseType("6");
    PressKey(main.Types(), 'n');
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 2; }));
    QuickRollWindow* quickRoll = Newest();
    ASSERT_NE(quickRoll, nullptr);
    ASSERT_TRUE(WaitFor([quickRoll] { return quickRoll->IsShownOnScreen(); }));
    const QuickRollDriver qr(quickRoll);
    EXPECT_EQ(quickRoll->GetTitle(), "3d6 QuickRoll");
    EXPECT_EQ(qr.Button().GetLabelText(), "Roll 3d6");
    EXPECT_TRUE(qr.Button().IsEnabled());
    EXPECT_EQ(qr.Results().GetLabelText(), "");
    EXPECT_EQ(quickRoll->GetParent(), nullptr);
    ASSERT_EQ(quickRoll->GetIcons().GetIconCount(), 1u);
    EXPECT_EQ(quickRoll->GetIcons().GetIconByIndex(0).GetSize(), wxSize(16, 16));
    EXPECT_EQ(quickRoll->GetMenuBar(), nullptr);

    // Then the window's own commands, always the same.
    struct Item
    {
        int id;
        const char* label;
        wxItemKind kind;
    };
    // The roll's submenu item takes an identifier from the toolkit (below):
    // a position would be the number of a command.
    const Item items[] = {
        {wxID_ANY, "Roll: 3d6", wxITEM_NORMAL},
        {wxID_SEPARATOR, "", wxITEM_SEPARATOR},
        {QuickRollWindow::ID_OPEN, "Open Roll Window...\tCtrl-O", wxITEM_NORMAL},
        {QuickRollWindow::ID_ADD_ROLL, "Add New Roll...\tCtrl-N", wxITEM_NORMAL},
        {QuickRollWindow::ID_SAVE, "Save Roll Window...\tCtrl-S", wxITEM_NORMAL},
        {wxID_SEPARATOR, "", wxITEM_SEPARATOR},
        {QuickRollWindow::ID_SUM_ROLLS, "Sum Rolls", wxITEM_CHECK},
        {wxID_SEPARATOR, "", wxITEM_SEPARATOR},
        {wxID_COPY, "Copy\tCtrl-C", wxITEM_NORMAL},
        {wxID_CUT, "Cut\tCtrl-X", wxITEM_NORMAL},
        {wxID_CLEAR, "Clear", wxITEM_NORMAL},
        {wxID_SEPARATOR, "", wxITEM_SEPARATOR},
        {wxID_CLOSE, "Close\tCtrl-W", wxITEM_NORMAL},
        {wxID_EXIT, "Quit\tCtrl-Q", wxITEM_NORMAL},
    };
    ASSERT_EQ(qr.Menu().GetMenuItemCount(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i)
    {
        SCOPED_TRACE(items[i].label);
        const wxMenuItem* item = qr.Menu().FindItemByPosition(i);
        if (items[i].id == wxID_ANY)
        {
            EXPECT_GE(item->GetId(), wxID_AUTO_LOWEST);
            EXPECT_LE(item->GetId(), wxID_AUTO_HIGHEST);
        }
        else
        {
            EXPECT_EQ(item->GetId(), items[i].id);
        }
        EXPECT_EQ(item->GetKind(), items[i].kind);
        if (!item->IsSeparator())
        {
            EXPECT_EQ(item->GetItemLabel(), items[i].label);
        }
        // The toolkit gives its stock identifiers a help text of its own,
        // which a window without a status bar never shows.
        if (!wxIsStockID(item->GetId()))
        {
            EXPECT_EQ(item->GetHelp(), "");
        }
    }
    EXPECT_FALSE(qr.Menu().FindItemByPosition(6)->IsChecked());

    // It holds a roll of its own: the main window goes on without it.
    main.SetDice(2);
    EXPECT_EQ(quickRoll->GetTitle(), "3d6 QuickRoll");
}

TEST_F(QuickRollWindowTest, OpenQuickRollInTheMainWindowOpensAFile)
{
    WriteBytes(Path("party.qr"), "Attack: 3 of 1d20+5\r\nDamage: 2d6+3\r\n");
    wxTEST_DIALOG((PressKey(MainWindowDriver(window).Saved(), 'o'),
                   WaitFor([] { return wxTopLevelWindows.size() == 2; })),
                  AnswerFile(window, "Open QuickRoll Window", "QuickRoll Files (*.qr)|*.qr|All Files|*.*",
                             wxFD_OPEN, Path("party.qr")));
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 2; }));
    QuickRollWindow* quickRoll = Newest();
    ASSERT_NE(quickRoll, nullptr);
    EXPECT_TRUE(WaitFor([quickRoll] { return quickRoll->IsShownOnScreen(); }));
    EXPECT_EQ(quickRoll->GetParent(), nullptr);
    EXPECT_EQ(quickRoll->GetTitle(), "3 of Attack, Damage QuickRoll");

    // Cancelled, nothing opens.
    bool asked = false;
    wxTEST_DIALOG((PressKey(MainWindowDriver(window).Saved(), 'o'), WaitFor([&asked] { return asked; })),
                  AnswerFile(window, "Open QuickRoll Window", "QuickRoll Files (*.qr)|*.qr|All Files|*.*",
                             wxFD_OPEN, "", wxID_CANCEL, &asked));
    EXPECT_EQ(wxTopLevelWindows.size(), 2u);
}

TEST_F(QuickRollWindowTest, EachRollHasASubmenuOfItsCommands)
{
    QuickRollWindow* quickRoll = OpenFile("Fate: 4dF\nAttack: 3 of 1d20+5\n2d6\n0 of 3d6\n-1 of 5d6\nA&B: 6d6\n");
    const QuickRollDriver qr(quickRoll);
    EXPECT_EQ(qr.RollMenus(), (std::vector<wxString>{"Attack: 3 of 1d20+5", "Roll: 2d6", "Roll: 3d6", "Fate: 4dF",
                                                     "Roll: ", "A&&B: 6d6"}));
    EXPECT_EQ(quickRoll->GetTitle(), "3 of Attack, 2d6, 3d6, Fate, A&B QuickRoll");
    EXPECT_EQ(qr.Button().GetLabelText(), "Roll 3 of Attack, 2d6, 3d6, Fate, A&B");

    const char* const commands[] = {"Remove roll",       "Increase rolls", "Decrease rolls",
                                    "Set # of rolls...", "Rename roll..",  "Change roll.."};
    const int offsets[] = {0, 3, 4, 5, 1, 2};
    for (size_t position = 0; position < 6; ++position)
    {
        const wxMenuItem* roll = qr.Menu().FindItemByPosition(position);
        // The submenu's own item has an identifier no command has.
        for (const wxMenuItem* other : qr.Menu().GetMenuItems())
            if (other != roll && !other->IsSeparator())
            {
                EXPECT_NE(roll->GetId(), other->GetId());
            }
        EXPECT_TRUE(roll->GetId() < 200 || roll->GetId() > 799) << roll->GetId();
        const wxMenuItemList& items = roll->GetSubMenu()->GetMenuItems();
        ASSERT_EQ(items.size(), 6u);
        size_t k = 0;
        for (const wxMenuItem* item : items)
        {
            EXPECT_EQ(item->GetItemLabel(), commands[k]);
            EXPECT_EQ(item->GetId(), 200 + 6 * int(position) + offsets[k]);
            ++k;
        }
    }
    EXPECT_TRUE(qr.Menu().FindItemByPosition(6)->IsSeparator());
}

TEST_F(QuickRollWindowTest, PerRollCommandsChangeTheirRoll)
{
    struct Case
    {
        const char* command;
        std::function<void(const QuickRollDriver&, QuickRollWindow*)> run;
        std::vector<wxString> after;
    };
    const std::vector<wxString> unchanged = {"Attack: 3 of 1d20+5", "Roll: 2d6"};
    const Case cases[] = {
        {"Remove roll", [](const QuickRollDriver& qr, QuickRollWindow*) { qr.RunRollCommand(0, "Remove roll"); },
         {"Roll: 2d6"}},
        {"Increase rolls",
         [](const QuickRollDriver& qr, QuickRollWindow*) { qr.RunRollCommand(1, "Increase rolls"); },
         {"Attack: 3 of 1d20+5", "Roll: 2 of 2d6"}},
        {"Decrease rolls",
         [](const QuickRollDriver& qr, QuickRollWindow*) { qr.RunRollCommand(0, "Decrease rolls"); },
         {"Attack: 2 of 1d20+5", "Roll: 2d6"}},
        {"Decrease rolls at 1",
         [](const QuickRollDriver& qr, QuickRollWindow*) { qr.RunRollCommand(1, "Decrease rolls"); },
         {"Attack: 3 of 1d20+5"}},
        {"Set # of rolls",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(0, "Set # of rolls..."),
                           AnswerNumber(w, "Set the roll Attack to how many rolls?", 3, 7));
         },
         {"Attack: 7 of 1d20+5", "Roll: 2d6"}},
        {"Set # of rolls to 0",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(1, "Set # of rolls..."),
                           AnswerNumber(w, "Set the roll 2d6 to how many rolls?", 1, 0));
         },
         {"Attack: 3 of 1d20+5"}},
        {"Set # of rolls cancelled",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(0, "Set # of rolls..."),
                           AnswerNumber(w, "Set the roll Attack to how many rolls?", 3, 9, wxID_CANCEL));
         },
         unchanged},
        {"Rename roll",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(1, "Rename roll.."),
                           AnswerText(w, "Name Roll", "Enter the roll name:", "", " Damage "));
         },
         // Blanks at the end of a name go as it is given: a file cannot keep them.
         {"Attack: 3 of 1d20+5", " Damage: 2d6"}},
        {"Rename roll with a colon",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(1, "Rename roll.."),
                           AnswerText(w, "Name Roll", "Enter the roll name:", "", "Attack: longsword"));
         },
         {"Attack: 3 of 1d20+5", "Attack; longsword: 2d6"}},
        {"Rename roll to nothing",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(0, "Rename roll.."),
                           AnswerText(w, "Name Roll", "Enter the roll name:", "Attack", ""));
         },
         unchanged},
        {"Change roll",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(0, "Change roll.."),
                           AnswerText(w, "Change Roll", "Change Attack to what roll?", "1d20+5", "2 of 3d8"));
         },
         {"Roll: 2d6", "Attack: 2 of 3d8"}},
        {"Change roll into one the window holds",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(0, "Change roll.."),
                           AnswerText(w, "Change Roll", "Change Attack to what roll?", "1d20+5", "2d6"));
         },
         {"Roll: 2d6"}},
        {"Change roll cancelled",
         [](const QuickRollDriver& qr, QuickRollWindow* w) {
             wxTEST_DIALOG(qr.RunRollCommand(1, "Change roll.."),
                           AnswerText(w, "Change Roll", "Change 2d6 to what roll?", "2d6", "", wxID_CANCEL));
         },
         unchanged},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.command);
        QuickRollWindow* quickRoll = OpenFile("Attack: 3 of 1d20+5\n2d6\n");
        const QuickRollDriver qr(quickRoll);
        qr.Click();
        const wxString results = qr.Results().GetLabelText();
        c.run(qr, quickRoll);
        EXPECT_EQ(qr.RollMenus(), c.after);
        // The display follows the rolls; the last results stay.
        EXPECT_EQ(quickRoll->GetTitle(), quickRoll->GetSummary() + " QuickRoll");
        EXPECT_EQ(qr.Button().GetLabelText(), "Roll " + quickRoll->GetSummary());
        EXPECT_EQ(qr.Results().GetLabelText(), results);
        quickRoll->Destroy();
        ASSERT_TRUE(WaitFor([quickRoll] { return !IsOpen(quickRoll); }));
    }
}

TEST_F(QuickRollWindowTest, RemovingTheOnlyRollLeavesAnEmptyWindowWithItsResults)
{
    QuickRollWindow* quickRoll = Open("2d1");
    const QuickRollDriver qr(quickRoll);
    qr.Click();
    EXPECT_EQ(qr.Results().GetLabelText(), "2");
    qr.RunRollCommand(0, "Remove roll");
    EXPECT_EQ(quickRoll->GetTitle(), "QuickRoll");
    EXPECT_EQ(qr.Button().GetLabelText(), "Roll");
    EXPECT_FALSE(qr.Button().IsEnabled());
    EXPECT_EQ(qr.Results().GetLabelText(), "2");
    EXPECT_TRUE(qr.RollMenus().empty());
    EXPECT_EQ(qr.Menu().FindItemByPosition(0)->GetId(), int(QuickRollWindow::ID_OPEN));

    // Add New Roll still works from the keyboard.
    wxTEST_DIALOG(qr.Press('N', wxMOD_CONTROL),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "1d4", "2 of 3d1"));
    EXPECT_EQ(qr.RollMenus(), std::vector<wxString>{"Roll: 2 of 3d1"});
    EXPECT_TRUE(qr.Button().IsEnabled());
    qr.Click();
    EXPECT_EQ(qr.Results().GetLabelText(), "3, 3");
}

TEST_F(QuickRollWindowTest, ClickRollsEveryRollAndSumRollsAddsTheTotal)
{
    // Dice of one side roll the same every time.
    QuickRollWindow* quickRoll = OpenFile("2 of 2d1+5\nDamage: 3d1\n");
    const QuickRollDriver qr(quickRoll);
    // The window is fitted around room for a line of results per roll, in
    // the results' font, twice the size of the button's.
    const wxSize size = quickRoll->GetSize();
    EXPECT_EQ(size, quickRoll->GetMinSize());
    EXPECT_GE(qr.Results().GetSize().y, 2 * qr.Results().GetTextExtent("0").y + 5);
    EXPECT_GT(qr.Results().GetFont().GetPointSize(), qr.Button().GetFont().GetPointSize());
    qr.Click();
    EXPECT_EQ(qr.Results().GetLabelText(), "2d1+5: 7, 7\nDamage: 3");
    EXPECT_EQ(quickRoll->GetSize(), size);

    qr.Command(QuickRollWindow::ID_SUM_ROLLS);
    EXPECT_TRUE(quickRoll->IsSummingRolls());
    EXPECT_TRUE(qr.Menu().FindItem(QuickRollWindow::ID_SUM_ROLLS)->IsChecked());
    // The total shows from the next click on.
    EXPECT_EQ(qr.Results().GetLabelText(), "2d1+5: 7, 7\nDamage: 3");
    qr.Click();
    EXPECT_EQ(qr.Results().GetLabelText(), "2d1+5: 7, 7\nDamage: 3 (=17)");

    qr.Command(QuickRollWindow::ID_SUM_ROLLS);
    EXPECT_FALSE(qr.Menu().FindItem(QuickRollWindow::ID_SUM_ROLLS)->IsChecked());
    qr.RunRollCommand(1, "Remove roll");
    qr.Click();
    EXPECT_EQ(qr.Results().GetLabelText(), "7, 7");
}

TEST_F(QuickRollWindowTest, CopyCutAndClearFromTheKeyboard)
{
    QuickRollWindow* quickRoll = OpenFile("Loot: 2 of You find [[2d1]] coins\nHit: 3d1\n");
    const QuickRollDriver qr(quickRoll);
    qr.Click();
    const wxString results = "Loot: You find 2 coins\nYou find 2 coins\nHit: 3";
    ASSERT_EQ(qr.Results().GetLabelText(), results);

    struct Case
    {
        const char* keys;
        int key;
        int modifiers;
        const char* clipboard;
        const char* results;
    };
    const Case cases[] = {
        {"Ctrl+C", 'C', wxMOD_CONTROL, "Loot: You find 2 coins\r\nYou find 2 coins\r\nHit: 3", "(unchanged)"},
        {"Ctrl+Insert", WXK_INSERT, wxMOD_CONTROL, "Loot: You find 2 coins\r\nYou find 2 coins\r\nHit: 3",
         "(unchanged)"},
        {"Delete", WXK_DELETE, wxMOD_NONE, "(before)", ""},
        {"Ctrl+X", 'X', wxMOD_CONTROL, "Loot: You find 2 coins\r\nYou find 2 coins\r\nHit: 3", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keys);
        qr.Click();
        SetClipboardText("(before)");
        qr.Press(c.key, c.modifiers);
        EXPECT_EQ(ClipboardText(), c.clipboard);
        EXPECT_EQ(qr.Results().GetLabelText(), wxString(c.results) == "(unchanged)" ? results : wxString(c.results));
        // The rolls stay as they were.
        EXPECT_EQ(quickRoll->GetTitle(), "2 of Loot, Hit QuickRoll");
    }
}

TEST_F(QuickRollWindowTest, KeysReachTheirCommands)
{
    QuickRollWindow* quickRoll = Open("2d6");
    const QuickRollDriver qr(quickRoll);
    wxTEST_DIALOG(qr.Press('N', wxMOD_CONTROL),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "1d4", "3 of 4d6 drop low 1"));
    EXPECT_EQ(qr.RollMenus(), (std::vector<wxString>{"Roll: 2d6", "Roll: 3 of 4d6 drop low 1"}));
    // No roll in the answer: nothing is added, the user is told which part
    // was not understood, and the text comes back for correcting.
    wxTEST_DIALOG(qr.Press('N', wxMOD_CONTROL),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "1d4", "no roll"),
                  ExpectMessageBox(quickRoll, "New Roll",
                                   "Cannot read \"no roll\" as a roll: \"no\" at character 1 is not understood.",
                                   wxOK | wxICON_WARNING, wxID_OK),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "no roll", "", wxID_CANCEL));
    EXPECT_EQ(qr.RollMenus().size(), 2u);
    // A typed roll is taken whole, not cut short at its first group.
    wxTEST_DIALOG(qr.Press('N', wxMOD_CONTROL),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "1d4", "2 of 1d8+2d6+3"));
    EXPECT_EQ(qr.RollMenus(),
              (std::vector<wxString>{"Roll: 2d6", "Roll: 3 of 4d6 drop low 1", "Roll: 2 of 1d8+2d6+3"}));
    // Corrected in the dialog that comes back, and named as a file's line is.
    wxTEST_DIALOG(qr.Press('N', wxMOD_CONTROL),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "1d4", "Stats: 4d8 keep 3"),
                  ExpectMessageBox(quickRoll, "New Roll",
                                   "Cannot read \"4d8 keep 3\" as a roll: \"keep\" at character 5 is not understood.",
                                   wxOK | wxICON_WARNING, wxID_OK),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "Stats: 4d8 keep 3",
                             "Stats: 4d8kh3"));
    EXPECT_EQ(qr.RollMenus(), (std::vector<wxString>{"Roll: 2d6", "Roll: 3 of 4d6 drop low 1", "Stats: 4d8 drop low 1",
                                                     "Roll: 2 of 1d8+2d6+3"}));

    wxTEST_DIALOG(qr.Press('S', wxMOD_CONTROL),
                  AnswerFile(quickRoll, "Save QuickRoll Window", "QuickRoll Files (*.qr)|*.qr",
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, "", wxID_CANCEL));
    wxTEST_DIALOG(qr.Press('O', wxMOD_CONTROL),
                  AnswerFile(quickRoll, "Open QuickRoll Window", "QuickRoll Files (*.qr)|*.qr|All Files|*.*",
                             wxFD_OPEN, "", wxID_CANCEL));
    EXPECT_EQ(wxTopLevelWindows.size(), 2u);

    struct Case
    {
        const char* keys;
        int key;
        int modifiers;
    };
    const Case closers[] = {{"Escape", WXK_ESCAPE, wxMOD_NONE}, {"Ctrl+W", 'W', wxMOD_CONTROL}};
    for (const Case& c : closers)
    {
        SCOPED_TRACE(c.keys);
        QuickRollWindow* other = Open("1d8");
        QuickRollDriver(other).Press(c.key, c.modifiers);
        EXPECT_TRUE(WaitFor([other] { return !IsOpen(other); }));
        // Only that window goes.
        EXPECT_TRUE(IsOpen(quickRoll));
        EXPECT_TRUE(IsOpen(window));
    }
}

TEST_F(QuickRollWindowTest, QuitClosesEveryWindowFromAnyOfThem)
{
    QuickRollWindow* first = Open("1d6");
    Open("2d6");
    QuickRollDriver(first).Press('Q', wxMOD_CONTROL);
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    window = nullptr;
}

TEST_F(QuickRollWindowTest, SavedWindowOpensAgainInANewWindow)
{
    QuickRollWindow* quickRoll = OpenFile("Attack: 3 of 1d20+5\n2d6\nFate: 4dF\n0 of 3d6\n");
    const QuickRollDriver qr(quickRoll);
    struct Case
    {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {{"dice", "dice.qr"}, {"dice.QR", "dice.QR.qr"}, {"kept.qr", "kept.qr"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        wxTEST_DIALOG(qr.Command(QuickRollWindow::ID_SAVE),
                      AnswerFile(quickRoll, "Save QuickRoll Window", "QuickRoll Files (*.qr)|*.qr",
                                 wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Path(c.typed)));
        EXPECT_EQ(ReadBytes(Path(c.saved)), "Attack: 3 of 1d20+5\n2d6\n3d6\nFate: 4dF\n");
    }

    // Open makes a new window of the file's rolls; this one keeps its own.
    WriteBytes(Path("kept.qr"), "Hit: 2 of 1d8\n");
    const std::vector<wxString> before = qr.RollMenus();
    wxTEST_DIALOG(qr.Command(QuickRollWindow::ID_OPEN),
                  AnswerFile(quickRoll, "Open QuickRoll Window", "QuickRoll Files (*.qr)|*.qr|All Files|*.*",
                             wxFD_OPEN, Path("kept.qr")));
    ASSERT_EQ(wxTopLevelWindows.size(), 3u);
    QuickRollWindow* opened = dynamic_cast<QuickRollWindow*>(wxTopLevelWindows.back());
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(WaitFor([opened] { return opened->IsShownOnScreen(); }));
    EXPECT_EQ(QuickRollDriver(opened).RollMenus(), std::vector<wxString>{"Hit: 2 of 1d8"});
    EXPECT_EQ(opened->GetTitle(), "2 of Hit QuickRoll");
    EXPECT_EQ(QuickRollDriver(opened).Results().GetLabelText(), "");
    EXPECT_EQ(qr.RollMenus(), before);

    // A file that cannot be read leaves no rolls.
    opened->LoadFile(Path("missing.qr"));
    EXPECT_EQ(opened->GetTitle(), "QuickRoll");
    EXPECT_FALSE(QuickRollDriver(opened).Button().IsEnabled());
    EXPECT_TRUE(QuickRollDriver(opened).RollMenus().empty());
}

TEST_F(QuickRollWindowTest, SavingNeverLosesAFile)
{
    QuickRollWindow* quickRoll = Open("2d6");
    const QuickRollDriver qr(quickRoll);
    // The name typed was "dice", so nobody was asked about "dice.qr" yet.
    WriteBytes(Path("dice.qr"), "Old: 1d4\n");
    wxTEST_DIALOG(qr.Command(QuickRollWindow::ID_SAVE),
                  AnswerFile(quickRoll, "Save QuickRoll Window", "QuickRoll Files (*.qr)|*.qr",
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Path("dice")),
                  wxExpectModal<wxMessageDialog>(wxNO));
    EXPECT_EQ(ReadBytes(Path("dice.qr")), "Old: 1d4\n");
    wxTEST_DIALOG(qr.Command(QuickRollWindow::ID_SAVE),
                  AnswerFile(quickRoll, "Save QuickRoll Window", "QuickRoll Files (*.qr)|*.qr",
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Path("dice")),
                  wxExpectModal<wxMessageDialog>(wxYES));
    EXPECT_EQ(ReadBytes(Path("dice.qr")), "2d6\n");

    // A file that cannot be written is left alone, and the user is told.
    WriteBytes(Path("locked.qr"), "Old: 1d4\n");
    ASSERT_TRUE(wxFileName(Path("locked.qr")).SetPermissions(wxS_IRUSR));
    wxTEST_DIALOG(qr.Command(QuickRollWindow::ID_SAVE),
                  AnswerFile(quickRoll, "Save QuickRoll Window", "QuickRoll Files (*.qr)|*.qr",
                             wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Path("locked.qr")),
                  wxExpectModal<wxMessageDialog>(wxID_OK));
    EXPECT_EQ(ReadBytes(Path("locked.qr")), "Old: 1d4\n");
}

TEST_F(QuickRollWindowTest, MainWindowCloseLeavesQuickRollWindowsRunning)
{
    QuickRollWindow* quickRoll = Open("2d1");
    MainWindowDriver(window).Command(wxID_CLOSE);
    ASSERT_TRUE(WaitFor([this] { return !IsOpen(window); }));
    window = nullptr;
    ASSERT_EQ(wxTopLevelWindows.size(), 1u);
    EXPECT_EQ(wxTopLevelWindows.front(), quickRoll);
    const QuickRollDriver qr(quickRoll);
    qr.Click();
    EXPECT_EQ(qr.Results().GetLabelText(), "2");
}

TEST_F(QuickRollWindowTest, CommandsOfEveryRollWorkInAWindowOf150Rolls)
{
    std::string lines;
    for (int dice = 1; dice <= 150; ++dice)
        lines += "Roll" + std::to_string(dice) + ": " + std::to_string(dice) + "d1\n";
    QuickRollWindow* quickRoll = OpenFile(lines);
    const QuickRollDriver qr(quickRoll);
    ASSERT_EQ(qr.RollMenus().size(), 150u);

    // The rolls from the 101st on have commands of their own.
    std::set<int> ids;
    for (size_t position = 0; position < 150; ++position)
        for (const wxMenuItem* item : qr.Menu().FindItemByPosition(position)->GetSubMenu()->GetMenuItems())
            ids.insert(item->GetId());
    EXPECT_EQ(ids.size(), 900u);

    qr.RunRollCommand(119, "Increase rolls"); // 120d1
    EXPECT_EQ(qr.RollMenus()[119], "Roll120: 2 of 120d1");
    qr.RunRollCommand(149, "Remove roll"); // 150d1
    EXPECT_EQ(qr.RollMenus().size(), 149u);
    EXPECT_EQ(qr.RollMenus().back(), "Roll149: 149d1");
    wxTEST_DIALOG(qr.RunRollCommand(100, "Rename roll.."),
                  AnswerText(quickRoll, "Name Roll", "Enter the roll name:", "Roll101", "Hundred and one"));
    EXPECT_EQ(qr.RollMenus()[100], "Hundred and one: 101d1");
    wxTEST_DIALOG(qr.RunRollCommand(130, "Set # of rolls..."),
                  AnswerNumber(quickRoll, "Set the roll Roll131 to how many rolls?", 1, 4));
    EXPECT_EQ(qr.RollMenus()[130], "Roll131: 4 of 131d1");
    // The commands before them are where they were.
    qr.RunRollCommand(99, "Increase rolls");
    EXPECT_EQ(qr.RollMenus()[99], "Roll100: 2 of 100d1");
}

namespace
{
// Keys typed into a popup menu: the menu runs its own event loop from the
// right press on, so the keys come from a timer that fires inside it.
class KeysInMenu : public wxTimer
{
public:
    explicit KeysInMenu(std::vector<int> keys) : keys(std::move(keys)) { Start(150); }

private:
    void Notify() override
    {
        if (next < keys.size())
            sim.Char(keys[next++]);
        else
            Stop();
    }

    wxUIActionSimulator sim;
    std::vector<int> keys;
    size_t next = 0;
};
} // namespace

TEST_F(QuickRollWindowTest, RightClickOpensTheMenuOnButtonAndResults)
{
    QuickRollWindow* quickRoll = Open("3d1");
    const QuickRollDriver qr(quickRoll);
    qr.Click();
    ASSERT_EQ(qr.Results().GetLabelText(), "3");

    struct Case
    {
        const char* over;
        std::function<wxWindow&()> control;
        std::vector<int> keys; // from the bottom of the menu up
        std::function<bool()> done;
    };
    const Case cases[] = {
        {"the results", [&]() -> wxWindow& { return qr.Results(); },
         {WXK_UP, WXK_UP, WXK_UP, WXK_UP, WXK_UP, WXK_UP, WXK_RETURN}, // Sum Rolls
         [&] { return quickRoll->IsSummingRolls(); }},
        {"the button", [&]() -> wxWindow& { return qr.Button(); },
         {WXK_UP, WXK_UP, WXK_UP, WXK_RETURN}, // Clear
         [&] { return qr.Results().GetLabelText().empty(); }},
        {"the button, into a roll's submenu", [&]() -> wxWindow& { return qr.Button(); },
         {WXK_DOWN, WXK_RIGHT, WXK_RETURN}, // the first roll's Remove roll
         [&] { return quickRoll->GetRolls().empty(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.over);
        qr.Activate();
        wxUIActionSimulator sim;
        sim.MouseMove(Centre(c.control()));
        KeysInMenu keys(c.keys);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        EXPECT_TRUE(WaitFor(c.done));
    }
}

TEST_F(QuickRollWindowTest, DroppedRollTextsAreAddedAndOtherTextsRefused)
{
    const MainWindowDriver main(window);
    main.SetDice(3);
    main.ChooseType("6");
    ASSERT_EQ(main.Label().GetLabel(), "1 of 3d6");
    QuickRollWindow* quickRoll = Open("2d8");
    const QuickRollDriver qr(quickRoll);

    // The main window's roll label, dragged with the mouse.
    auto dragLabelTo = [&](const wxPoint& to) {
        MouseDrag drag(main.Label(), to, false);
        ASSERT_TRUE(drag.Run());
        WaitFor([] { return false; }, 200);
    };
    dragLabelTo(Centre(qr.Button()));
    EXPECT_EQ(qr.RollMenus(), (std::vector<wxString>{"Roll: 2d8", "Roll: 3d6"}));
    dragLabelTo(Centre(qr.Button()));
    EXPECT_EQ(qr.RollMenus(), (std::vector<wxString>{"Roll: 2d8", "Roll: 2 of 3d6"}));
    EXPECT_EQ(quickRoll->GetTitle(), "2d8, 2 of 3d6 QuickRoll");

    main.SetText(DicerWindow::ID_ROLLS, "3");
    main.SetDice(4);
    main.SetCheck(DicerWindow::ID_DROP_CHECK, true);
    ASSERT_EQ(main.Label().GetLabel(), "3 of 4d6 drop low 1");
    dragLabelTo(Centre(qr.Results()));
    EXPECT_EQ(qr.RollMenus(), (std::vector<wxString>{"Roll: 2d8", "Roll: 2 of 3d6", "Roll: 3 of 4d6 drop low 1"}));

    // Only the button and the results take drops: not the gap between them.
    const wxPoint gap(Centre(qr.Button()).x, (qr.Button().GetScreenRect().GetBottom() +
                                                  qr.Results().GetScreenRect().GetTop()) / 2);
    ASSERT_LT(qr.Button().GetScreenRect().GetBottom(), gap.y);
    ASSERT_GT(qr.Results().GetScreenRect().GetTop(), gap.y);
    dragLabelTo(gap);
    EXPECT_EQ(qr.RollMenus().size(), 3u);

    // Texts from another program: rolls are taken, anything else refused.
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other program", wxPoint(20, 500), wxSize(300, 100));
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    TextSource* sentence = new TextSource(other, "Roll the dice, please");
    TextSource* firstLabel = new TextSource(other, "z of xdy+/-q");
    TextSource* roll = new TextSource(other, "2 of 1d20+5");
    for (wxWindow* source : {static_cast<wxWindow*>(sentence), static_cast<wxWindow*>(firstLabel),
                             static_cast<wxWindow*>(roll)})
        column->Add(source);
    other->SetSizer(column);
    other->Show();
    ASSERT_TRUE(WaitFor([other] { return other->IsShownOnScreen(); }));
    WaitFor([] { return false; }, 200);
    for (TextSource* refused : {sentence, firstLabel})
    {
        SCOPED_TRACE(refused->GetLabel());
        MouseDrag drag(*refused, Centre(qr.Button()), false);
        ASSERT_TRUE(drag.Run());
        // (The toolkit tells a drag source of its own what the pointer was
        // over, not whether the drop was taken, so only the window can show it.)
        EXPECT_TRUE(WaitFor([refused] { return refused->result != wxDragError; }));
        EXPECT_EQ(qr.RollMenus().size(), 3u);
    }
    MouseDrag drag(*roll, Centre(qr.Button()), false);
    ASSERT_TRUE(drag.Run());
    EXPECT_TRUE(WaitFor([roll] { return roll->result != wxDragError; }));
    EXPECT_EQ(qr.RollMenus()[0], "Roll: 2 of 1d20+5");
}

namespace
{
// The application's error box over parent, its text starting so.
class ExpectError : public wxExpectModalBase<wxMessageDialog, ExpectError>
{
public:
    ExpectError(wxWindow* parent, const wxString& start) : parent(parent), start(start) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetCaption(), "Error");
        EXPECT_TRUE(dialog->GetMessage().StartsWith(start)) << dialog->GetMessage();
        EXPECT_TRUE(dialog->GetMessageDialogStyle() & wxICON_ERROR);
        return wxID_OK;
    }

private:
    wxWindow* parent;
    wxString start;
};
} // namespace

TEST_F(QuickRollWindowTest, AClickBeyondWhatOneCommandMayDoIsRefusedAndTheWindowGoesOn)
{
    QuickRollWindow* quickRoll = Open("2d1");
    const QuickRollDriver qr(quickRoll);
    qr.Click();
    ASSERT_EQ(qr.Results().GetLabelText(), "2");

    // A huge dice count is a roll: it is listed, and its click is refused at once.
    wxTEST_DIALOG(qr.Press('N', wxMOD_CONTROL),
                  AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "1d4", "2000000000d6"));
    EXPECT_EQ(qr.RollMenus(), (std::vector<wxString>{"Roll: 2d1", "Roll: 2000000000d6"}));
    wxTEST_DIALOG(qr.Click(), ExpectError(quickRoll, "Rolling stopped: this command would roll more than"));
    EXPECT_EQ(qr.Results().GetLabelText(), "2");

    qr.RunRollCommand(qr.Position("Roll: 2000000000d6"), "Remove roll");

    // So is a huge count of a cheap roll, and a text roll nobody can afford.
    for (const char* text : {"2000000000 of 1d1", "[[2000000000d6]] gold"})
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(quickRoll->AddRollText(text));
        wxTEST_DIALOG(qr.Click(), ExpectError(quickRoll, "Rolling stopped:"));
        EXPECT_EQ(qr.Results().GetLabelText(), "2");
        qr.RunRollCommand(qr.Position(wxString("Roll: ") + text), "Remove roll");
    }

    // The window goes on as before.
    ASSERT_EQ(qr.RollMenus(), std::vector<wxString>{"Roll: 2d1"});
    qr.RunRollCommand(0, "Increase rolls");
    qr.Click();
    EXPECT_EQ(qr.Results().GetLabelText(), "2, 2");
}

// A file of thousands of rolls: every item of the menu has an identifier of
// its own, in the range the toolkit takes (its assertion would fail the
// test), and the commands of the last rolls reach their roll.
TEST_F(QuickRollWindowTest, MenusOfThousandsOfRollsKeepTheirIdentifiersApart)
{
    const size_t kRolls = 4000;
    std::string lines;
    for (size_t dice = 1; dice <= kRolls; ++dice)
        lines += "Roll" + std::to_string(dice) + ": " + std::to_string(dice) + "d1\n";
    QuickRollWindow* quickRoll = OpenFile(lines);
    const QuickRollDriver qr(quickRoll);
    ASSERT_EQ(qr.RollMenus().size(), kRolls);

    const auto expectApart = [&qr] {
        std::set<int> ids;
        size_t items = 0;
        const auto take = [&](const wxMenuItem* item) {
            const int id = item->GetId();
            EXPECT_TRUE((id >= 0 && id < 0x7fff) || (id >= wxID_AUTO_LOWEST && id <= wxID_AUTO_HIGHEST)) << id;
            ids.insert(id);
            ++items;
        };
        for (const wxMenuItem* item : qr.Menu().GetMenuItems())
        {
            if (item->IsSeparator())
                continue;
            take(item);
            if (item->IsSubMenu())
                for (const wxMenuItem* command : item->GetSubMenu()->GetMenuItems())
                    take(command);
        }
        EXPECT_EQ(ids.size(), items);
    };
    expectApart();

    // Every command rebuilds the menu of 4000 submenus: one is enough.
    wxTEST_DIALOG(qr.RunRollCommand(kRolls - 1, "Set # of rolls..."),
                  AnswerNumber(quickRoll, "Set the roll Roll4000 to how many rolls?", 1, 5));
    EXPECT_EQ(qr.RollMenus()[kRolls - 1], "Roll4000: 5 of 4000d1");
    EXPECT_EQ(qr.RollMenus()[kRolls - 2], "Roll3999: 3999d1");
    expectApart();
}

// A table whose one result would run to 10^8 characters (tables embedding
// tables, from a few kilobytes): opening a file that holds it shows the
// window without rolling anything to measure it, and a click is refused
// with the usual message.
TEST_F(QuickRollWindowTest, TextsTooLongToMakeAreRefusedAndNeverRolledToMeasure)
{
    AddMultiplyingTables(CustomDiceManager::Get(), "Level", 2, 10000);
    std::srand(77);
    const int next = std::rand();
    std::srand(77);
    QuickRollWindow* quickRoll = OpenFile("Hoard: 1dLevel2\n");
    EXPECT_EQ(std::rand(), next); // nothing was rolled
    const QuickRollDriver qr(quickRoll);
    EXPECT_EQ(qr.RollMenus(), std::vector<wxString>{"Hoard: Level2"});
    wxTEST_DIALOG(qr.Click(), ExpectError(quickRoll, "Rolling stopped: this command would roll more than"));
    EXPECT_EQ(qr.Results().GetLabelText(), "");
}

// However many results a click gives, the window stays inside the screen's
// work area and every result line can be brought into view: results that
// fit the screen are shown whole after the click, even where they wrap onto
// more lines than were planned for; more scroll inside the window. A button
// label too wide for the window shows shortened, whole in its tooltip.
TEST_F(QuickRollWindowTest, LongResultsStayOnTheScreenAndCanBeScrolledToTheEnd)
{
    const struct
    {
        const char* what;
        std::string file;
        bool scrolls;
    } cases[] = {
        {"results that wrap", "Spell: 3 of Fireball [[8d6]] fire damage, and the dragon's hoard burns with it\n",
         false},
        {"500 results and a wrapped one",
         "The first roll, with a long name: 500 of 1d6\n"
         "Spell: 3 of Fireball [[8d6]] fire damage, and the dragon's hoard burns with it\n"
         "The third roll, with a long name: 2d8\nThe fourth roll, with a long name: 3d10\n",
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuickRollWindow* quickRoll = OpenFile(c.file);
        const QuickRollDriver qr(quickRoll);
        const wxRect workArea = wxDisplay(unsigned(std::max(0, wxDisplay::GetFromWindow(quickRoll)))).GetClientArea();
        qr.Click();
        ASSERT_FALSE(qr.Results().GetLabelText().empty());
        WaitFor([] { return false; }, 200);
        EXPECT_TRUE(workArea.Contains(quickRoll->GetScreenRect())) << quickRoll->GetScreenRect().height;

        // The text is tall enough for every line its results wrap onto...
        wxScrolledWindow& area = *quickRoll->GetResultArea();
        QuickRollText& text = qr.Results();
        const wxString results = text.GetLabelText();
        int lines = 0;
        for (const wxString& line : wxSplit(results, '\n', 0))
            lines += 1 + text.GetTextExtent(line).x / text.GetSize().x;
        EXPECT_GE(text.GetSize().y, lines * text.GetTextExtent("0").y);
        EXPECT_EQ(area.GetVirtualSize().y > area.GetClientSize().y, c.scrolls);

        // ...and scrolled to the end, its last line is inside the window.
        area.Scroll(0, area.GetVirtualSize().y);
        WaitFor([] { return false; }, 100);
        const wxRect shown(area.GetScreenPosition(), area.GetClientSize());
        const wxPoint lastLine = text.GetScreenPosition() + wxPoint(text.GetSize().x / 2, text.GetSize().y - 2);
        EXPECT_TRUE(shown.Contains(lastLine)) << "text bottom " << lastLine.y << ", area bottom " << shown.GetBottom();
        EXPECT_TRUE(quickRoll->GetScreenRect().Contains(lastLine));

        // The button's whole label is its tooltip's first line and its name;
        // the label shows shortened when it is wider than the button.
        const wxString label = "Roll " + quickRoll->GetSummary();
        EXPECT_EQ(quickRoll->GetButtonLabel(), label);
        EXPECT_TRUE(qr.Button().GetToolTipText().StartsWith(label + "\n"));
        EXPECT_EQ(AccessibleName(qr.Button()), std::string(label.utf8_str()));
        if (qr.Button().GetTextExtent(label).x > qr.Button().GetSize().x)
            EXPECT_TRUE(qr.Button().GetLabelText().EndsWith("...")) << qr.Button().GetLabelText();
        else
            EXPECT_EQ(qr.Button().GetLabelText(), label);
        EXPECT_FALSE(text.GetToolTipText().empty());
        quickRoll->Destroy();
        WaitFor([quickRoll] { return !IsOpen(quickRoll); });
    }
}

// Made wider, the window shows the button's whole label again.
TEST_F(QuickRollWindowTest, ALabelTooWideForTheWindowShowsShortened)
{
    std::string file;
    for (int dice = 1; dice <= 12; ++dice)
        file += "A roll with a rather long name " + std::to_string(dice) + ": " + std::to_string(dice) + "d6\n";
    QuickRollWindow* quickRoll = OpenFile(file);
    const QuickRollDriver qr(quickRoll);
    const wxString label = quickRoll->GetButtonLabel();
    ASSERT_GT(qr.Button().GetTextExtent(label).x, qr.Button().GetSize().x);
    EXPECT_TRUE(qr.Button().GetLabelText().EndsWith("...")) << qr.Button().GetLabelText();
    EXPECT_LE(qr.Button().GetTextExtent(qr.Button().GetLabelText()).x, qr.Button().GetSize().x);
    EXPECT_LE(quickRoll->GetSize().x, 700);

    quickRoll->SetSize(wxSize(qr.Button().GetTextExtent(label).x + 200, quickRoll->GetSize().y));
    EXPECT_TRUE(WaitFor([&] { return qr.Button().GetLabelText() == label; }));
}
