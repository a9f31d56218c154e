#pragma once

// Reaches a QuickRoll window's controls and menu, sends its commands the way
// its popup menu and keys do, and answers its dialogs.

#include "UiTestSupport.h"

#include "ui/quickroll/QuickRollButton.h"
#include "ui/quickroll/QuickRollText.h"
#include "ui/quickroll/QuickRollWindow.h"

#include <stdexcept>
#include <string>
#include <vector>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/testing.h>
#include <wx/textdlg.h>
#include <wx/uiaction.h>

class QuickRollDriver
{
public:
    explicit QuickRollDriver(QuickRollWindow* quickRoll) : window(quickRoll)
    {
        if (!window)
            throw std::runtime_error("no QuickRoll window");
    }

    QuickRollButton& Button() const
    {
        QuickRollButton* button = dynamic_cast<QuickRollButton*>(window->FindWindow(QuickRollWindow::ID_ROLL));
        if (!button)
            throw std::runtime_error("the QuickRoll window has no button");
        return *button;
    }
    QuickRollText& Results() const
    {
        if (QuickRollText* results = dynamic_cast<QuickRollText*>(window->GetResultArea()->GetChildren().GetFirst()->GetData()))
            return *results;
        throw std::runtime_error("the QuickRoll window has no result text");
    }
    wxMenu& Menu() const { return *window->GetPopupMenu(); }

    // The labels of the popup menu's roll submenus, in order.
    std::vector<wxString> RollMenus() const
    {
        std::vector<wxString> labels;
        for (wxMenuItem* item : Menu().GetMenuItems())
            if (item->IsSubMenu())
                labels.push_back(item->GetItemLabel());
        return labels;
    }
    // The position of the roll whose submenu has this label.
    size_t Position(const wxString& label) const
    {
        const std::vector<wxString> labels = RollMenus();
        for (size_t position = 0; position < labels.size(); ++position)
            if (labels[position] == label)
                return position;
        throw std::runtime_error("no roll " + std::string(label.utf8_str()));
    }
    // The id of the item labelled `command` in the submenu of the roll at `position`.
    int RollCommandId(size_t position, const wxString& command) const
    {
        wxMenuItem* roll = Menu().FindItemByPosition(position);
        if (!roll || !roll->IsSubMenu())
            throw std::runtime_error("no roll submenu at " + std::to_string(position));
        for (wxMenuItem* item : roll->GetSubMenu()->GetMenuItems())
            if (item->GetItemLabelText() == command)
                return item->GetId();
        throw std::runtime_error("no command " + std::string(command.utf8_str()));
    }

    // A command of the popup menu: the menu sends it from the control it opened on.
    void Command(int id) const
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&Button());
        Button().ProcessWindowEvent(event);
    }
    void RunRollCommand(size_t position, const wxString& command) const { Command(RollCommandId(position, command)); }

    // A click on the button with the real mouse.
    void Click() const
    {
        Activate();
        wxUIActionSimulator sim;
        sim.MouseMove(Button().GetScreenRect().GetPosition() + Button().GetSize() / 2);
        sim.MouseClick();
        WaitFor([] { return false; }, 100);
    }

    // Keys pressed with the window active (typed keys are lost otherwise).
    void Press(int key, int modifiers = wxMOD_NONE) const
    {
        Activate();
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        WaitFor([] { return false; }, 100);
    }
    void Activate() const
    {
        window->Raise();
        if (!WaitFor([this] { return window->IsActive(); }))
            throw std::runtime_error("the QuickRoll window did not become active");
    }

private:
    QuickRollWindow* window;
};

// A text entry dialog with this caption, message and default, answered
// with `answer` and OK, or cancelled.
class AnswerText : public wxExpectModalBase<wxTextEntryDialog, AnswerText>
{
public:
    AnswerText(wxWindow* parent, const wxString& caption, const wxString& message, const wxString& value,
               const wxString& answer, int button = wxID_OK)
        : parent(parent), caption(caption), message(message), value(value), answer(answer), button(button)
    {
    }

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetTitle(), caption);
        EXPECT_TRUE(ShowsText(dialog, message)) << message;
        EXPECT_EQ(dialog->GetValue(), value);
        if (button == wxID_OK)
            dialog->SetValue(answer);
        return button;
    }

private:
    wxWindow* parent;
    wxString caption, message, value, answer;
    int button;
};

// The number entry dialog: checks what it offers and answers with a number
// and OK, or Cancel.
class AnswerNumber : public wxExpectModalBase<wxNumberEntryDialog, AnswerNumber>
{
public:
    AnswerNumber(wxWindow* parent, const wxString& message, long value, long answer, int button = wxID_OK)
        : parent(parent), message(message), value(value), answer(answer), button(button)
    {
    }

protected:
    int OnInvoked(wxNumberEntryDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetTitle(), "Set Rolls");
        EXPECT_TRUE(ShowsText(dialog, message)) << message;
        wxSpinCtrl* spin = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (!spin)
                spin = dynamic_cast<wxSpinCtrl*>(child);
        EXPECT_NE(spin, nullptr);
        if (spin)
        {
            EXPECT_EQ(spin->GetValue(), value);
            EXPECT_EQ(spin->GetMin(), 0);
            EXPECT_EQ(spin->GetMax(), 500);
        }
        // What the dialog's OK takes from its spin control.
        dialog->*Access::Value() = answer;
        return button;
    }

private:
    // The dialog keeps its answer in a protected field.
    struct Access : wxNumberEntryDialog
    {
        static long wxNumberEntryDialog::*Value() { return &Access::m_value; }
    };

    wxWindow* parent;
    wxString message;
    long value, answer;
    int button;
};

// A file dialog with this message, wildcard and style, answered with a path
// and OK, or cancelled.
class AnswerFile : public wxExpectModalBase<wxFileDialog, AnswerFile>
{
public:
    AnswerFile(wxWindow* parent, const wxString& message, const wxString& wildcard, long style, const wxString& path,
               int button = wxID_OK, bool* shown = nullptr)
        : parent(parent), message(message), wildcard(wildcard), style(style), path(path), button(button), shown(shown)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        if (shown)
            *shown = true;
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetMessage(), message);
        EXPECT_EQ(dialog->GetWildcard(), wildcard);
        EXPECT_EQ(dialog->GetWindowStyle() & (wxFD_OPEN | wxFD_SAVE | wxFD_OVERWRITE_PROMPT | wxFD_FILE_MUST_EXIST),
                  style);
        if (button == wxID_OK)
        {
            dialog->SetPath(path);
            // The file chooser takes the path in when it gets to run.
            EXPECT_TRUE(WaitFor([dialog] { return !dialog->GetPath().empty(); }));
        }
        return button;
    }

private:
    wxWindow* parent;
    wxString message, wildcard;
    long style;
    wxString path;
    int button;
    bool* shown;
};
