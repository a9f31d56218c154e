// Keyboard shortcuts pressed as the user presses them, with the focus in the
// controls that keep some keys for themselves: text fields (Ctrl+A selects
// their text) and lists (Ctrl+P and Ctrl+N move their cursor).

#include "MainWindowDriver.h"

#include "ui/widgets/KeyCommands.h"

#include <map>
#include <wx/frame.h>
#include <wx/sizer.h>

class KeyCommandsTest : public ProgramTest
{
protected:
    MainWindowDriver ui() const { return MainWindowDriver(window); }

    // Counts the menu commands id that reach window (and keeps them from
    // any handler the window has for them).
    void CountCommands(wxWindow& target, int id)
    {
        target.Bind(wxEVT_MENU, [this](wxCommandEvent& event) { ++commands[event.GetId()]; }, id);
    }

    std::map<int, int> commands;
};

TEST_F(KeyCommandsTest, AddRollAndRemoveWorkFromTextFieldsAndLists)
{
    StartProgram();
    const MainWindowDriver w = ui();
    w.SetText(DicerWindow::ID_ROLLS, "3");
    ASSERT_EQ(window->GetRollLabel(), "3 of 1d4");

    struct Place
    {
        const char* name;
        wxWindow* control;
    };
    const Place places[] = {
        {"dice", &w.Dice()},        {"modifier", &w.Text(DicerWindow::ID_MODIFIER)},
        {"dice types", &w.Types()}, {"saved rolls", &w.Saved()},
        {"results", &w.Results()},
    };

    for (const Place& place : places)
    {
        SCOPED_TRACE(place.name);
        const long saved = w.Saved().GetItemCount();
        PressKey(*place.control, 'a');
        const bool added = WaitFor([&] { return w.Saved().GetItemCount() == saved + 1; });
        EXPECT_TRUE(added);
        if (added)
        {
            EXPECT_EQ(w.Saved().GetItemText(saved), "3 of 1d4");
        }

        w.Results().Clear();
        PressKey(*place.control, 'r');
        EXPECT_TRUE(WaitFor([&] { return w.Results().GetCount() == 3; }));
    }
    // The fields still hold what they held.
    EXPECT_EQ(w.Dice().GetValue(), 1);
    EXPECT_EQ(w.Text(DicerWindow::ID_MODIFIER).GetValue(), "0");
    EXPECT_EQ(w.Types().GetStringSelection(), "4");

    // Remove takes the selected saved roll, the focus in a text field.
    const long saved = w.Saved().GetItemCount();
    w.ChooseSaved(0);
    PressKey(w.Text(DicerWindow::ID_MODIFIER), 'e');
    EXPECT_TRUE(WaitFor([&] { return w.Saved().GetItemCount() == saved - 1; }));
}

// Probability, New QuickRoll and Open QuickRoll are counted as they arrive:
// what they do is not the keyboard's business.
TEST_F(KeyCommandsTest, ListsKeepNoShortcutForThemselves)
{
    StartProgram();
    const MainWindowDriver w = ui();
    struct Shortcut
    {
        int key;
        int id;
    };
    const Shortcut shortcuts[] = {
        {'p', DicerWindow::ID_PROBABILITY},
        {'n', DicerWindow::ID_NEW_QUICKROLL},
        {'o', DicerWindow::ID_OPEN_QUICKROLL},
    };
    for (const Shortcut& s : shortcuts)
        CountCommands(*window, s.id);

    w.ChooseType("8");
    for (wxWindow* list : std::initializer_list<wxWindow*>{&w.Types(), &w.Saved()})
    {
        for (const Shortcut& s : shortcuts)
        {
            SCOPED_TRACE(s.id);
            const int before = commands[s.id];
            PressKey(*list, s.key);
            EXPECT_TRUE(WaitFor([&] { return commands[s.id] == before + 1; }));
        }
    }
    EXPECT_EQ(w.Types().GetStringSelection(), "8");
    EXPECT_EQ(window->GetRollLabel(), "1 of 1d8");

    // A custom die has no probability: its shortcut does what its disabled
    // menu item does, nothing, and the list does not take the key either.
    w.ChooseType("Fudge");
    ASSERT_FALSE(w.IsMenuEnabled(DicerWindow::ID_PROBABILITY));
    const int before = commands[DicerWindow::ID_PROBABILITY];
    PressKey(w.Types(), 'p');
    PressKey(w.Types(), 'n'); // a shortcut that does arrive: the one before it was dealt with
    EXPECT_TRUE(WaitFor([&] { return commands[DicerWindow::ID_NEW_QUICKROLL] == 3; }));
    EXPECT_EQ(commands[DicerWindow::ID_PROBABILITY], before);
    EXPECT_EQ(w.Types().GetStringSelection(), "Fudge");
}

// A window of its own, even a child of the main window (as the probability
// windows are), keeps its keys: Ctrl+A there is no Add in the main window.
TEST_F(KeyCommandsTest, KeysInAnotherWindowStayThere)
{
    StartProgram();
    wxFrame* child = new wxFrame(window, wxID_ANY, "child");
    wxTextCtrl* text = new wxTextCtrl(child, wxID_ANY, "abc");
    child->Show();

    PressKey(*text, 'a');
    PressKey(*text, 'x', wxMOD_NONE);
    // Ctrl+A selected the text, so "x" replaced it.
    EXPECT_TRUE(WaitFor([&] { return text->GetValue() == "x"; })) << text->GetValue();
    EXPECT_EQ(ui().Saved().GetItemCount(), 0);
    child->Destroy();
}

// A window without a menu bar gives its shortcuts as a table, keys without
// a modifier included.
TEST_F(KeyCommandsTest, TableShortcutsWorkFromTextFieldsAndLists)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "table");
    wxTextCtrl* text = new wxTextCtrl(frame, wxID_ANY, "abc");
    wxListBox* list = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(150, 100));
    for (const char* item : {"one", "two", "three"})
        list->Append(item);
    list->SetSelection(1);
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text, 0, wxEXPAND);
    sizer->Add(list, 1, wxEXPAND);
    frame->SetSizerAndFit(sizer);
    RouteKeyCommands(*frame, {
                                 wxAcceleratorEntry(wxACCEL_CTRL, 'C', wxID_COPY),
                                 wxAcceleratorEntry(wxACCEL_CTRL, 'N', wxID_ADD),
                                 wxAcceleratorEntry(wxACCEL_NORMAL, WXK_DELETE, wxID_CLEAR),
                                 wxAcceleratorEntry(wxACCEL_NORMAL, WXK_ESCAPE, wxID_CLOSE),
                             });
    for (int id : {wxID_COPY, wxID_ADD, wxID_CLEAR, wxID_CLOSE})
        CountCommands(*frame, id);
    frame->Show();

    struct Case
    {
        wxWindow* control;
        int key;
        int modifiers;
        int id;
    };
    const Case cases[] = {
        {text, 'c', wxMOD_CONTROL, wxID_COPY},      {text, WXK_DELETE, wxMOD_NONE, wxID_CLEAR},
        {text, WXK_ESCAPE, wxMOD_NONE, wxID_CLOSE}, {list, 'n', wxMOD_CONTROL, wxID_ADD},
        {list, WXK_DELETE, wxMOD_NONE, wxID_CLEAR},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        const int before = commands[c.id];
        PressKey(*c.control, c.key, c.modifiers);
        EXPECT_TRUE(WaitFor([&] { return commands[c.id] == before + 1; }));
    }
    EXPECT_EQ(text->GetValue(), "abc");
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_TRUE(frame->GetAcceleratorTable()->IsOk());

    // The same key with another modifier is not the shortcut.
    PressKey(*text, 'n', wxMOD_CONTROL | wxMOD_SHIFT);
    PressKey(*text, 'c');
    EXPECT_TRUE(WaitFor([&] { return commands[wxID_COPY] == 2; }));
    EXPECT_EQ(commands[wxID_ADD], 1);
    frame->Destroy();
    EXPECT_TRUE(WaitFor([] { return wxTopLevelWindows.empty(); }));
}
