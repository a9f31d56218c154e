// Start-up and shutdown of the whole program: the custom dice file, the main
// window's title and menus, Close and Quit.

#include "ExpectMessageBox.h"
#include "UiTestSupport.h"

#include "core/cli/CommandLineFiles.h"
#include "core/dice/CustomDiceManager.h"
#include "ui/quickroll/QuickRollWindow.h"
#include "support/CleanupTask.h"
#include "support/CommonSingletonManager.h"

#include <fstream>
#include <iterator>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>

namespace
{
// Counts only the non-null entries of the manager's list, so an empty slot in it adds nothing; a
// first start with no file comes to 9.
size_t RegisteredDice()
{
    size_t count = 0;
    for (const auto& die : CustomDiceManager::Get().GetDice())
        count += die ? 1 : 0;
    return count;
}

// An ASSERT here ends only this helper, not the test that called it, so a failed open or write
// shows up as a failure while the test goes on.
void WriteFile(const wxString& path, const char* text)
{
    wxFFile file(path, "w");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_TRUE(file.Write(wxString::FromUTF8(text)));
}

// A missing or unopenable file gives an empty string, so Contains checks on it fail instead of
// stopping the test.
wxString ReadFile(const wxString& path)
{
    wxString text;
    wxFFile file(path, "r");
    if (file.IsOpened())
        file.ReadAll(&text);
    return text;
}

// Sends the command event straight to the window's own handlers, with no menu bar or keyboard
// involved, so the Quit handler is tested alone.
void SendMenu(wxWindow* window, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}
} // namespace

using StartupTest = ProgramTest;

TEST_F(StartupTest, FirstStartRegistersDefaultsAndWritesThemAtExit)
{
    StartProgram();
    EXPECT_EQ(RegisteredDice(), 9u);
    EXPECT_EQ(window->GetTitle(), "Tessaro 2.0d7");
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d4");
    EXPECT_FALSE(wxFileName::FileExists(Path("CustomDice.xml"))); // written at exit, not before

    // Quit is asynchronous: the test waits until no top-level window is left, then finishes the
    // app by hand and marks it stopped so the fixture does not stop it a second time.
    SendMenu(window, DicerWindow::ID_QUIT);
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    TheApp().Finish();
    stopped = true;
    window = nullptr;
    // Both globals are null again once Finish has run.
    EXPECT_EQ(theSingletonManager, nullptr);
    EXPECT_EQ(VantorCleanup::theCleanupManager, nullptr);

    const wxString saved = ReadFile(Path("CustomDice.xml"));
    EXPECT_TRUE(saved.Contains("<CustomDiceList>"));
    EXPECT_TRUE(saved.Contains("Shadowrun"));
    EXPECT_TRUE(saved.Contains("Name=\"F\""));
}

// The file's IDs are 0 and 3, not consecutive, and exactly those two dice must load, with none of
// the defaults added.
TEST_F(StartupTest, StartWithFileLoadsItAndAddsNoDefaults)
{
    WriteFile(Path("CustomDice.xml"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<CustomDiceList>\n"
              "  <CustomDie ID=\"0\" Name=\"7\"><LongName>7</LongName><BaseProb>7</BaseProb><Mod>0</Mod>"
              "<TextTable>false</TextTable><Slots/></CustomDie>\n"
              "  <CustomDie ID=\"3\" Name=\"Coin\"><LongName>Coin</LongName><BaseProb>2</BaseProb><Mod>0</Mod>"
              "<TextTable>true</TextTable><Slots><Slot><Prob>1</Prob><Value>Heads</Value></Slot>"
              "<Slot><Prob>1</Prob><Value>Tails</Value></Slot></Slots></CustomDie>\n"
              "</CustomDiceList>\n");
    StartProgram();
    EXPECT_EQ(RegisteredDice(), 2u);
    EXPECT_FALSE(CustomDiceManager::Get().FindByName("Fudge"));

    wxListBox* types = dynamic_cast<wxListBox*>(window->FindWindow(DicerWindow::ID_SIDES));
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->GetCount(), 2u);
    EXPECT_EQ(types->GetString(0), "7");
    EXPECT_EQ(types->GetString(1), "Coin");
    EXPECT_EQ(types->GetSelection(), wxNOT_FOUND); // no "4" to select

    StopProgram();
    const wxString saved = ReadFile(Path("CustomDice.xml"));
    EXPECT_TRUE(saved.Contains("Heads"));
    EXPECT_FALSE(saved.Contains("Shadowrun"));
}

TEST_F(StartupTest, UnreadableFileIsKeptAndDefaultsUsed)
{
    // This test expects no dialog: the bad file is set aside byte for byte as
    // CustomDice.xml.unreadable, and the defaults are written in its place at stop.
    WriteFile(Path("CustomDice.xml"), "this is not xml <");
    // Quietly: the harness fails the test on any dialog nobody expects.
    StartProgram();
    EXPECT_EQ(RegisteredDice(), 9u);
    StopProgram();
    EXPECT_EQ(ReadFile(Path("CustomDice.xml.unreadable")), "this is not xml <");
    EXPECT_TRUE(ReadFile(Path("CustomDice.xml")).Contains("Fudge"));
}

TEST_F(StartupTest, MenusCarryTheirLabelsAndAccelerators)
{
    StartProgram();
    wxMenuBar* bar = window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Rolls");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Custom");

    struct Item
    {
        int id;
        const char* label;
        const char* accelerator;
    };
    const Item items[] = {
        {DicerWindow::ID_ABOUT, "&About Tessaro...", ""},
        {wxID_CLOSE, "&Close", "Ctrl+W"},
        {DicerWindow::ID_QUIT, "&Quit", "Ctrl+Q"},
        {DicerWindow::ID_ROLL, "&Roll", "Ctrl+R"},
        {DicerWindow::ID_PROBABILITY, "&Probability", "Ctrl+P"},
        {DicerWindow::ID_ADD, "&Add", "Ctrl+A"},
        {DicerWindow::ID_REMOVE, "R&emove", "Ctrl+E"},
        {DicerWindow::ID_NEW_QUICKROLL, "New &QuickRoll", "Ctrl+N"},
        {DicerWindow::ID_OPEN_QUICKROLL, "Open &QuickRoll...", "Ctrl+O"},
        {DicerWindow::ID_CREATE_CUSTOM, "&Create Custom Dice", ""},
        {DicerWindow::ID_EDIT_CUSTOM, "&Edit Custom Dice", ""},
        {DicerWindow::ID_DELETE_CUSTOM, "&Delete Custom Dice", ""},
        {DicerWindow::ID_RESTORE_STANDARD, "&Restore Standard Dice", ""},
    };
    for (const Item& expected : items)
    {
        SCOPED_TRACE(expected.label);
        wxMenuItem* item = bar->FindItem(expected.id);
        ASSERT_NE(item, nullptr);
        const wxString label = item->GetItemLabel();
        // The label carries its accelerator after a tab; only the part before it is compared.
        EXPECT_EQ(label.BeforeFirst('\t'), expected.label);
        // GetAccel returns a new entry owned by the caller, or null when the item has no
        // accelerator, which is compared as an empty string.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        EXPECT_EQ(accel ? accel->ToString() : wxString(), expected.accelerator);
    }
    // The File menu: About, a separator, Close, Quit.
    wxMenu* file = bar->GetMenu(0);
    // Four items in all: About, the separator at position 1, Close, Quit.
    ASSERT_EQ(file->GetMenuItemCount(), 4u);
    EXPECT_TRUE(file->FindItemByPosition(1)->IsSeparator());
}

// Pressed as shortcuts, with the focus in a text field and in a list.
TEST_F(StartupTest, CloseLeavesOtherWindowsQuitClosesAll)
{
    StartProgram();
    wxFrame* other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    // Ctrl+W closes just the main window, so the frame made here must be the one window left;
    // window is cleared because it is already gone.
    PressKey(*window->FindWindow(DicerWindow::ID_ROLLS), 'w');
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 1; }));
    EXPECT_EQ(wxTopLevelWindows.front(), other);
    window = nullptr;
    StopProgram();

    StartProgram();
    other = new wxFrame(nullptr, wxID_ANY, "other");
    other->Show();
    // Ctrl+Q with the focus in the list closes every top-level window, the foreign frame included.
    PressKey(*window->FindWindow(DicerWindow::ID_SIDES), 'q');
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
    window = nullptr;
}

// As a file manager starts the program: every file named on the command line
// opens in a QuickRoll window of its own beside the main window, as Open
// QuickRoll does with it; one that cannot be read opens none, and a message
// names it and says why.
TEST_F(StartupTest, QuickRollFilesOnTheCommandLineOpenInWindowsOfTheirOwn)
{
    WriteFile(Path("party.qr"), "Attack: 2 of 1d20+5\nDamage: 2d6+3\n");
    ASSERT_TRUE(wxFileName::Mkdir(Path("sub")));
    WriteFile(Path("sub/loot.qr"), "Loot: You find [[3d6]] gold\n");
    // Two messages are expected, for the missing file and the folder; "--unknown" opens no window
    // and shows no message, since any dialog not expected here fails the test.
    wxTEST_DIALOG(StartProgram({"party.qr", "--unknown", Path("sub/loot.qr"), "missing.qr", Path("sub")}),
                  ExpectMessageAnywhere("Error", "\"missing.qr\" cannot be opened in a QuickRoll window: there is no such file."),
                  ExpectMessageAnywhere("Error", "\"" + Path("sub") + "\" cannot be opened in a QuickRoll window: it is a folder."));
    EXPECT_EQ(window->GetTitle(), "Tessaro 2.0d7");

    struct Expected
    {
        const char* title;
        size_t rolls;
    };
    const Expected expected[] = {
        {"2 of Attack, Damage QuickRoll", 2},
        {"Loot QuickRoll", 1},
    };
    // One main window plus one window for each readable file.
    ASSERT_EQ(wxTopLevelWindows.size(), 1 + std::size(expected));
    // The windows after the main one are expected in command-line order: party.qr first, then
    // sub/loot.qr.
    auto opened = std::next(wxTopLevelWindows.begin());
    for (const Expected& each : expected)
    {
        SCOPED_TRACE(each.title);
        QuickRollWindow* quickRoll = dynamic_cast<QuickRollWindow*>(*opened++);
        ASSERT_NE(quickRoll, nullptr);
        EXPECT_TRUE(WaitFor([quickRoll] { return quickRoll->IsShownOnScreen(); }));
        // Each QuickRoll window has no parent, so closing the main window does not take it along.
        EXPECT_EQ(quickRoll->GetParent(), nullptr);
        // The title is the file's summary followed by " QuickRoll"; a count of 1 is not shown, as
        // with Loot.
        EXPECT_EQ(quickRoll->GetTitle(), each.title);
        EXPECT_EQ(quickRoll->GetRolls().size(), each.rolls);
    }
    const QuickRollWindow* party = dynamic_cast<QuickRollWindow*>(*std::next(wxTopLevelWindows.begin()));
    EXPECT_EQ(party->GetSummary(), "2 of Attack, Damage");
    // The main window stays the program's own, and nothing was written.
    EXPECT_EQ(wxTheApp->GetTopWindow(), window);
    EXPECT_EQ(ReadFile(Path("party.qr")), "Attack: 2 of 1d20+5\nDamage: 2d6+3\n");
}

// A file manager passes a file's name as its bytes, which need not be UTF-8
// (a name made on a system of another encoding): the file opens all the
// same, as the program receives the name in main().
TEST_F(StartupTest, FileNamedInBytesThatAreNotUtf8Opens)
{
    // The names are raw bytes, so the file is made through std::string paths and not through
    // wxString.
    const std::string directory(Path("").fn_str());
    for (const std::string name : {"caf\xE9.qr", "\xFF\xFE loot.qr"})
    {
        SCOPED_TRACE(name);
        const std::string path = directory + name;
        {
            // The temporary stream is flushed and closed at the end of this statement, before the
            // program reads the file.
            std::ofstream(path, std::ios::binary) << "Loot: 2 of 1d6\n";
        }
        const wxString argument = ArgumentText(path.c_str());
        // A non-empty argument is required before the start, so a name that cannot be carried over
        // fails here and not as a missing window.
        ASSERT_FALSE(argument.empty());
        StartProgram({argument});
        ASSERT_EQ(wxTopLevelWindows.size(), 2u);
        QuickRollWindow* quickRoll = dynamic_cast<QuickRollWindow*>(*std::next(wxTopLevelWindows.begin()));
        ASSERT_NE(quickRoll, nullptr);
        EXPECT_EQ(quickRoll->GetTitle(), "2 of Loot QuickRoll");
        EXPECT_EQ(quickRoll->GetRolls().size(), 1u);
        // Each name gets a fresh start, so the second check sees only its own window.
        StopProgram();
    }
}
