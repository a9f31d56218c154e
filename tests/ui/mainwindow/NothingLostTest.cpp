// What the user makes is on disk as soon as it is made, and stays there: the
// files are written after each change, a signal that ends the program saves
// as Quit does, and a second start in the same folder hands its files to the
// program already there instead of writing over its files.

#include "EditorDriver.h"
#include "ExpectMessageBox.h"
#include "QuickRollDriver.h"

#include "core/dice/CustomDiceManager.h"
#include "core/text/LineFile.h"
#include "ui/mainwindow/FolderInstance.h"
#include "ui/quickroll/QuickRollWindow.h"

#include <csignal>
#include <filesystem>
#include <sys/types.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/process.h>
#include <wx/utils.h>

namespace
{
using Dialog = CustomDiceDialog;

// A program started beside the test, with its exit status once it ended.
class Program : public wxProcess
{
public:
    void OnTerminate(int, int exitStatus) override
    {
        status = exitStatus;
        ended = true;
    }
    bool ended = false;
    int status = -1;
};

bool Holds(const std::string& bytes, const std::string& text)
{
    return bytes.find(text) != std::string::npos;
}

std::vector<QuickRollWindow*> QuickRollWindows()
{
    std::vector<QuickRollWindow*> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (QuickRollWindow* quickRoll = dynamic_cast<QuickRollWindow*>(window))
            if (!quickRoll->IsBeingDeleted())
                windows.push_back(quickRoll);
    return windows;
}
} // namespace

class NothingLostTest : public ProgramTest
{
protected:
    MainWindowDriver ui() const { return MainWindowDriver(window); }

    // A die made in the editor and kept with OK: one face showing 3.
    void CreateDie(const wxString& longName, const wxString& name)
    {
        wxTEST_DIALOG(ui().Command(DicerWindow::ID_CREATE_CUSTOM),
                      ExpectEditor([&](Dialog& dialog, EditorDriver& editor) {
                          editor.SetText(Dialog::ID_LONG_NAME, longName);
                          editor.SetText(Dialog::ID_NAME, name);
                          editor.Click(Dialog::ID_ADD);
                          editor.SelectSlot(0);
                          editor.SetText(Dialog::ID_VALUE, "3");
                          editor.Click(wxID_OK);
                          return dialog.GetReturnCode();
                      }));
        ASSERT_TRUE(CustomDiceManager::Get().FindByLongName(longName));
    }
};

TEST_F(NothingLostTest, EveryChangeIsWrittenAtOnce)
{
    StartProgram();
    CreateDie("Alpha", "A");
    EXPECT_TRUE(Holds(ReadBytes(Path("CustomDice.xml")), "<LongName>Alpha</LongName>"));

    ui().SetDice(3);
    ui().Command(DicerWindow::ID_ADD);
    ui().SetDice(2);
    ui().Command(DicerWindow::ID_ADD);
    EXPECT_EQ(ReadBytes(Path("rolls")), "1 of 3d4\n1 of 2d4\n");
    ui().ChooseSaved(0);
    ui().Command(DicerWindow::ID_REMOVE);
    EXPECT_EQ(ReadBytes(Path("rolls")), "1 of 2d4\n");
    // Emptied by the user, the list stays empty at the next start.
    ui().ChooseSaved(0);
    ui().Command(DicerWindow::ID_REMOVE);
    EXPECT_EQ(ReadBytes(Path("rolls")), "");

    ui().ChooseType("Alpha");
    wxTEST_DIALOG(ui().Command(DicerWindow::ID_DELETE_CUSTOM),
                  ExpectMessageBox(window, "Delete Custom Dice?", "Are you sure you want to delete the custom die 'Alpha'?",
                                   wxYES_NO | wxICON_WARNING, wxID_YES));
    EXPECT_FALSE(Holds(ReadBytes(Path("CustomDice.xml")), "Alpha"));
}

// A logout or `kill` sends SIGTERM: the program closes as Quit does, every
// window with it, and what was made is in the files.
TEST_F(NothingLostTest, TerminationSignalClosesAsQuitDoes)
{
    for (int signal : {SIGTERM, SIGHUP, SIGINT})
    {
        SCOPED_TRACE(signal);
        StartProgram();
        CreateDie(wxString::Format("Die%d", signal), wxString::Format("D%d", signal));
        ui().Command(DicerWindow::ID_ADD);
        ui().Command(DicerWindow::ID_NEW_QUICKROLL);
        ASSERT_FALSE(QuickRollWindows().empty());

        ASSERT_EQ(::kill(::getpid(), signal), 0);
        EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
        window = nullptr;
        TheApp().Finish();
        stopped = true;
        EXPECT_TRUE(Holds(ReadBytes(Path("CustomDice.xml")),
                          wxString::Format("<LongName>Die%d</LongName>", signal).utf8_string()));
        EXPECT_TRUE(Holds(ReadBytes(Path("rolls")), "1 of 1d4\n"));
    }
}

// A signal asks nothing: each QuickRoll window with unsaved changes is kept
// in a new file beside the others, never over the user's own, and the next
// start names the files in one message.
TEST_F(NothingLostTest, EndSignalKeepsUnsavedQuickRollWindowsInNewFiles)
{
    WriteBytes(Path("unsaved-1.qr"), "Mine: 1d4\n");
    struct Case
    {
        int signal;
        const char* kept;
    };
    const Case cases[] = {{SIGTERM, "unsaved-2.qr"}, {SIGHUP, "unsaved-3.qr"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.signal);
        StartProgram();
        ui().Command(DicerWindow::ID_NEW_QUICKROLL);
        QuickRollWindow* changed = QuickRollWindows().back();
        ASSERT_TRUE(WaitFor([changed] { return changed->IsShownOnScreen(); }));
        wxTEST_DIALOG(QuickRollDriver(changed).Press('N', wxMOD_CONTROL),
                      AnswerText(changed, "New Roll", "Enter the new roll to be added:", "1d4", "Attack: 2 of 1d20+5"));
        ui().Command(DicerWindow::ID_NEW_QUICKROLL); // unchanged: nothing to keep

        ASSERT_EQ(::kill(::getpid(), c.signal), 0);
        EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
        window = nullptr;
        TheApp().Finish();
        stopped = true;
        EXPECT_EQ(ReadBytes(Path(c.kept)), "1d4\nAttack: 2 of 1d20+5\n");
        EXPECT_EQ(ReadBytes(Path("unsaved-1.qr")), "Mine: 1d4\n");

        bool shown = false;
        wxTEST_DIALOG(StartProgram(),
                      ExpectMessageAnywhere("Unsaved QuickRoll Windows",
                                            "When the program was last ended, a QuickRoll window had changes nobody "
                                            "had saved. It was kept in \"" +
                                                directory + "\":\n\n    " + c.kept +
                                                "\n\nOpen QuickRoll (Ctrl+O) opens it.",
                                            &shown));
        EXPECT_TRUE(shown);
        StopProgram();
    }
    // Named once: the next start says nothing.
    StartProgram();
}

// A second start in the folder, through the real program: it hands its file
// to this one and ends, touching no file; what this one makes then outlives
// a restart.
TEST_F(NothingLostTest, SecondStartHandsItsFilesToTheFirst)
{
    StartProgram();
    WriteBytes(Path("party.qr"), "Attack: 3 of 1d20+5\n2d6\n");

    Program second;
    const wxString command = wxString::Format("\"%s\" party.qr", TESSARO_PROGRAM);
    ASSERT_GT(wxExecute(command, wxEXEC_ASYNC, &second), 0);
    ASSERT_TRUE(WaitFor([&] { return second.ended; }, 20000));
    EXPECT_EQ(second.status, 0);
    const auto opened = [] {
        for (QuickRollWindow* quickRoll : QuickRollWindows())
            if (quickRoll->GetTitle().Contains("Attack"))
                return true;
        return false;
    };
    EXPECT_TRUE(WaitFor(opened, 5000));
    EXPECT_FALSE(wxFileExists(Path("CustomDice.xml")));
    EXPECT_FALSE(wxFileExists(Path("rolls")));

    CreateDie("Alpha", "A");
    StopProgram();
    StartProgram();
    EXPECT_TRUE(CustomDiceManager::Get().FindByLongName("Alpha"));
}

// The lock of a program that was killed does not keep the next one out.
TEST_F(NothingLostTest, KilledProgramDoesNotBlockTheNextStart)
{
    Program first;
    const long pid = wxExecute(wxString::Format("\"%s\"", TESSARO_PROGRAM), wxEXEC_ASYNC, &first);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor([] { return wxFileName::Exists(FolderInstance::SocketPath()); }, 20000));
    ASSERT_EQ(::kill(pid, SIGKILL), 0);
    ASSERT_TRUE(WaitFor([&] { return first.ended; }, 20000));
    ASSERT_TRUE(wxFileExists(FolderInstance::LockPath()));

    StartProgram();
    EXPECT_TRUE(window);
}

// A "rolls" file no one writes by hand is refused with a message, and set
// aside whole before the list is first written.
TEST_F(NothingLostTest, HugeSavedRollsFileIsRefusedAndKept)
{
    WriteBytes(Path("rolls"), "1 of 2d6\n");
    std::filesystem::resize_file(Path("rolls").utf8_string(), kMaxLineFileBytes + 1);
    // The message comes once the window is up.
    window = TheApp().Start();
    stopped = false;
    ASSERT_NE(window, nullptr);
    bool shown = false;
    wxTEST_DIALOG(WaitFor([&] { return shown; }),
                  ExpectMessageBox(window, "Error",
                                   "\"rolls\" was not read: it is larger than 16 MB, more than any list of rolls.",
                                   &shown));
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui().Saved().GetItemCount(), 0);

    ui().Command(DicerWindow::ID_ADD);
    EXPECT_EQ(ReadBytes(Path("rolls")), "1 of 1d4\n");
    EXPECT_EQ(std::filesystem::file_size(Path("rolls.unreadable").utf8_string()), kMaxLineFileBytes + 1);
}
