// QuickRoll windows keep the user's work: closing one whose rolls changed
// asks first, however it is closed; Save offers the window's own file; the
// results show their dice on hovering.

#include "AccessibleText.h"
#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"
#include "QuickRollDriver.h"

#include <atk/atk.h>
#include <wx/msgdlg.h>

namespace
{
const char* const kCaption = "Close QuickRoll Window";
const char* const kWhy = "Rolls, names or counts changed since the window was opened or last saved. If you don't "
                         "save, the changes are lost.";

wxString Mnemonics(wxString label)
{
    label.Replace("_", "&");
    return label;
}

// The close question, answered with Save (wxID_YES), Don't Save (wxID_NO)
// or Cancel; *asked counts the questions.
class AnswerClose : public wxExpectModalBase<wxMessageDialog, AnswerClose>
{
public:
    AnswerClose(wxWindow* parent, const wxString& message, int answer, int* asked = nullptr)
        : parent(parent), message(message), answer(answer), asked(asked)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetCaption(), kCaption);
        EXPECT_EQ(dialog->GetMessage(), message);
        EXPECT_EQ(dialog->GetExtendedMessage(), kWhy);
        // GTK writes the mnemonic with "_".
        EXPECT_EQ(Mnemonics(dialog->GetYesLabel()), "&Save");
        EXPECT_EQ(Mnemonics(dialog->GetNoLabel()), "Do&n't Save");
        EXPECT_EQ(Mnemonics(dialog->GetCancelLabel()), "&Cancel");
        if (asked)
            ++*asked;
        return answer;
    }

private:
    wxWindow* parent;
    wxString message;
    int answer;
    int* asked;
};

// The save dialog, checked for the file it offers, then answered.
class AnswerSave : public wxExpectModalBase<wxFileDialog, AnswerSave>
{
public:
    AnswerSave(wxWindow* parent, const wxString& directory, const wxString& name, const wxString& path)
        : parent(parent), directory(directory), name(name), path(path)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetMessage(), "Save QuickRoll Window");
        EXPECT_EQ(dialog->GetDirectory(), directory);
        EXPECT_EQ(dialog->GetFilename(), name);
        dialog->SetPath(path);
        EXPECT_TRUE(WaitFor([dialog] { return !dialog->GetPath().empty(); }));
        return wxID_OK;
    }

private:
    wxWindow* parent;
    wxString directory, name, path;
};
} // namespace

class KeepWorkTest : public ProgramTest
{
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StartProgram();
    }

    // A window opened from a file of these lines, as Open QuickRoll opens it.
    QuickRollWindow* OpenFile(const wxString& name, const std::string& lines)
    {
        WriteBytes(Path(name), lines);
        QuickRollWindow* quickRoll = OpenQuickRollWindow(Path(name));
        EXPECT_TRUE(WaitFor([quickRoll] { return quickRoll->IsShownOnScreen(); }));
        return quickRoll;
    }
    // Changes the window as the user does: Add New Roll from the keyboard.
    static void AddRoll(QuickRollWindow* quickRoll, const wxString& text)
    {
        wxTEST_DIALOG(QuickRollDriver(quickRoll).Press('N', wxMOD_CONTROL),
                      AnswerText(quickRoll, "New Roll", "Enter the new roll to be added:", "1d4", text));
        EXPECT_TRUE(quickRoll->HasUnsavedChanges());
    }
    static bool IsOpen(wxWindow* frame)
    {
        return std::find(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), frame) != wxTopLevelWindows.end() &&
               !frame->IsBeingDeleted();
    }
};

TEST_F(KeepWorkTest, EscapeOnAChangedWindowAsksCancelKeepsItSaveWritesTheFile)
{
    PressKey(MainWindowDriver(window).Types(), 'n');
    ASSERT_TRUE(WaitFor([] { return wxTopLevelWindows.size() == 2; }));
    QuickRollWindow* quickRoll = dynamic_cast<QuickRollWindow*>(wxTopLevelWindows.back());
    ASSERT_NE(quickRoll, nullptr);
    ASSERT_TRUE(WaitFor([quickRoll] { return quickRoll->IsShownOnScreen(); }));
    AddRoll(quickRoll, "Attack: 2 of 1d20+5");
    const QuickRollDriver qr(quickRoll);
    const wxString question = "Save the rolls of the QuickRoll window \"1d4, 2 of Attack\" before closing?";

    int asked = 0;
    wxTEST_DIALOG(qr.Press(WXK_ESCAPE), AnswerClose(quickRoll, question, wxID_CANCEL, &asked));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(IsOpen(quickRoll));

    // A new window has no file yet: nothing is offered.
    wxTEST_DIALOG(qr.Press(WXK_ESCAPE), AnswerClose(quickRoll, question, wxID_YES),
                  AnswerSave(quickRoll, "", "", Path("party.qr")));
    EXPECT_TRUE(WaitFor([quickRoll] { return !IsOpen(quickRoll); }));
    EXPECT_EQ(ReadBytes(Path("party.qr")), "1d4\nAttack: 2 of 1d20+5\n");
}

// Ctrl+W, the close box and Quit from a QuickRoll window or the main window
// ask the same question; a window opened or just saved closes at once.
TEST_F(KeepWorkTest, EveryWayOfClosingAsksOnlyAboutChangedWindows)
{
    struct Case
    {
        const char* how;
        std::function<void(QuickRollWindow*)> close;
        bool quits; // the whole program, once nothing stops it
    };
    const Case cases[] = {
        {"Ctrl+W", [](QuickRollWindow* w) { QuickRollDriver(w).Press('W', wxMOD_CONTROL); }, false},
        {"the close box", [](QuickRollWindow* w) { w->Close(); }, false},
        {"Quit in the QuickRoll window", [](QuickRollWindow* w) { QuickRollDriver(w).Press('Q', wxMOD_CONTROL); }, true},
        {"Quit in the main window",
         [this](QuickRollWindow*) {
             PressKey(MainWindowDriver(window).Types(), 'q');
             WaitFor([] { return false; }, 200); // the key arrives through the event loop
         },
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.how);
        if (!window)
            StartProgram();
        QuickRollWindow* changed = OpenFile("party.qr", "Attack: 1d20+5\n");
        QuickRollWindow* unchanged = OpenFile("loot.qr", "2d6\n");
        AddRoll(changed, "1d8");
        const wxString question = "Save the changes to \"party.qr\" before closing?";

        // Cancel keeps the window, and stops a Quit.
        wxTEST_DIALOG(c.close(changed), AnswerClose(changed, question, wxID_CANCEL));
        EXPECT_TRUE(IsOpen(changed));
        EXPECT_TRUE(IsOpen(unchanged));
        EXPECT_TRUE(IsOpen(window));

        // Don't Save closes it, and the others as Quit does.
        wxTEST_DIALOG(c.close(changed), AnswerClose(changed, question, wxID_NO));
        EXPECT_TRUE(WaitFor([changed] { return !IsOpen(changed); }));
        EXPECT_EQ(ReadBytes(Path("party.qr")), "Attack: 1d20+5\n");
        if (c.quits)
        {
            EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
            window = nullptr;
            TheApp().Finish();
            stopped = true;
            continue;
        }
        // Unchanged, it closes without a word.
        c.close(unchanged);
        EXPECT_TRUE(WaitFor([unchanged] { return !IsOpen(unchanged); }));
    }
}

// Save offers the file the window came from, in its folder; once saved, the
// window closes at once.
TEST_F(KeepWorkTest, SaveOffersTheWindowsOwnFile)
{
    ASSERT_TRUE(wxFileName::Mkdir(Path("games")));
    QuickRollWindow* quickRoll = OpenFile("games/party.qr", "Attack: 1d20+5\n");
    AddRoll(quickRoll, "Damage: 2d6+3");
    wxTEST_DIALOG(QuickRollDriver(quickRoll).Press('S', wxMOD_CONTROL),
                  AnswerSave(quickRoll, Path("games"), "party.qr", Path("games/party.qr")));
    EXPECT_EQ(ReadBytes(Path("games/party.qr")), "Attack: 1d20+5\nDamage: 2d6+3\n");
    EXPECT_FALSE(quickRoll->HasUnsavedChanges());
    EXPECT_EQ(quickRoll->GetFilePath(), Path("games/party.qr"));
    QuickRollDriver(quickRoll).Press(WXK_ESCAPE);
    EXPECT_TRUE(WaitFor([quickRoll] { return !IsOpen(quickRoll); }));
}

// Hovering over the results shows each total with its dice, as the main
// window writes its lines; assistive tools read the same.
TEST_F(KeepWorkTest, ResultsShowTheirDiceOnHovering)
{
    QuickRollWindow* quickRoll = OpenFile("party.qr", "Attack: 2 of 1d1+19\nDamage: 2d1+1d1\n");
    const QuickRollDriver qr(quickRoll);
    qr.Click();
    ASSERT_EQ(qr.Results().GetLabelText(), "Attack: 20, 20\nDamage: 3");
    const wxString detailed = "Attack: 20 ( 1 )+19, 20 ( 1 )+19\nDamage: 3 ( 2x1 )+( 1 )";
    EXPECT_EQ(quickRoll->GetDetailedResults(), detailed);
    EXPECT_TRUE(qr.Results().GetToolTipText().StartsWith(detailed + "\n\n")) << qr.Results().GetToolTipText();
    const char* described = atk_object_get_description(gtk_widget_get_accessible(qr.Results().GetHandle()));
    EXPECT_STREQ(described, detailed.utf8_str().data());

    // Cleared, they show the help alone.
    qr.Press(WXK_DELETE);
    EXPECT_FALSE(qr.Results().GetToolTipText().Contains("Attack"));
}
