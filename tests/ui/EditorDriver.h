#pragma once

// Reaches the custom dice editor's controls by their ids and changes them
// the way the user does: the control's value first, then the event that
// change raises, sent through the dialog's own event handling.

#include "ExpectMessageBox.h"
#include "MainWindowDriver.h"

#include "ui/editor/CustomDiceDialog.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

class EditorDriver
{
public:
    using Id = int;
    explicit EditorDriver(CustomDiceDialog& editor) : dialog(editor) {}

    template <class T>
    T& Find(Id id) const
    {
        T* control = dynamic_cast<T*>(dialog.FindWindow(id));
        if (!control)
            throw std::runtime_error("the editor has no control " + std::to_string(id) + " of that kind");
        return *control;
    }
    wxTextCtrl& Text(Id id) const { return Find<wxTextCtrl>(id); }
    wxListBox& Slots() const { return Find<wxListBox>(CustomDiceDialog::ID_SLOTS); }
    wxChoice& Nested() const { return Find<wxChoice>(CustomDiceDialog::ID_NESTED); }
    wxRadioButton& Radio(Id id) const { return Find<wxRadioButton>(id); }
    bool IsEnabled(Id id) const { return Find<wxWindow>(id).IsEnabled(); }

    std::vector<wxString> Lines() const
    {
        const wxArrayString lines = Slots().GetStrings();
        return std::vector<wxString>(lines.begin(), lines.end());
    }
    std::vector<wxString> Choices() const
    {
        const wxArrayString choices = Nested().GetStrings();
        return std::vector<wxString>(choices.begin(), choices.end());
    }
    wxString Result() const { return Text(CustomDiceDialog::ID_RESULT).GetValue(); }

    // SetValue raises the text-changed event itself, as typing does.
    void SetText(Id id, const wxString& value) const { Text(id).SetValue(value); }
    void Click(Id id) const
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        Send(Find<wxButton>(id), event);
    }
    void SelectSlot(int index) const
    {
        Slots().SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, CustomDiceDialog::ID_SLOTS);
        event.SetInt(index);
        event.SetExtraLong(1);
        Send(Slots(), event);
    }
    void ChooseNested(const wxString& name) const
    {
        if (!Nested().SetStringSelection(name))
            throw std::runtime_error("no nested-die choice " + std::string(name.utf8_str()));
        wxCommandEvent event(wxEVT_CHOICE, CustomDiceDialog::ID_NESTED);
        event.SetInt(Nested().GetSelection());
        event.SetString(name);
        Send(Nested(), event);
    }
    void ChooseType(bool text) const
    {
        const Id id = text ? CustomDiceDialog::ID_TEXT : CustomDiceDialog::ID_NUMERIC;
        Radio(id).SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetInt(1);
        Send(Radio(id), event);
    }

private:
    static void Send(wxWindow& control, wxEvent& event)
    {
        event.SetEventObject(&control);
        control.ProcessWindowEvent(event);
    }

    CustomDiceDialog& dialog;
};

// The editor, opened by a command of the main window: shown for real (so
// the toolkit's init-dialog step runs), driven by `drive`, which returns
// how the dialog ends.
class ExpectEditor : public wxExpectModalBase<CustomDiceDialog, ExpectEditor>
{
public:
    explicit ExpectEditor(std::function<int(CustomDiceDialog&, EditorDriver&)> drive) : drive(std::move(drive)) {}

protected:
    int OnInvoked(CustomDiceDialog* dialog) const override
    {
        dialog->Show();
        EditorDriver editor(*dialog);
        const int result = drive(*dialog, editor);
        dialog->Hide();
        return result;
    }

private:
    std::function<int(CustomDiceDialog&, EditorDriver&)> drive;
};
