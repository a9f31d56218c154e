#pragma once

// Reaches the main window's controls by their ids and changes them the way
// the user does: first the control's value, then the event that change
// raises, sent through the window's own event handling (and so through the
// application's error handling, like a real click).

#include "UiTestSupport.h"

#include "ui/widgets/ResultsList.h"
#include "ui/widgets/StaticBitmapDragSource.h"
#include "ui/widgets/StaticTextDragSource.h"
#include "ui/widgets/VirtualTextList.h"

#include <stdexcept>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

class MainWindowDriver
{
public:
    explicit MainWindowDriver(DicerWindow* mainWindow) : window(mainWindow)
    {
        if (!window)
            throw std::runtime_error("no main window");
    }

    // Throws (and so fails the test) when the window has no such control.
    template <class T>
    T& Find(int id) const
    {
        T* control = dynamic_cast<T*>(window->FindWindow(id));
        if (!control)
            throw std::runtime_error("the main window has no control " + std::to_string(id) + " of that kind");
        return *control;
    }

    wxSpinCtrl& Dice() const { return Find<wxSpinCtrl>(DicerWindow::ID_DICE); }
    wxTextCtrl& Text(int id) const { return Find<wxTextCtrl>(id); }
    wxCheckBox& Check(int id) const { return Find<wxCheckBox>(id); }
    wxRadioButton& Radio(int id) const { return Find<wxRadioButton>(id); }
    wxListBox& Types() const { return Find<wxListBox>(DicerWindow::ID_SIDES); }
    VirtualTextList& Saved() const { return Find<VirtualTextList>(DicerWindow::ID_SAVED_ROLLS); }
    ResultsList& Results() const { return Find<ResultsList>(DicerWindow::ID_RESULTS); }
    StaticTextDragSource& Label() const { return Find<StaticTextDragSource>(DicerWindow::ID_ROLL_LABEL); }

    // The die picture has no id of its own: it is the label's neighbour.
    StaticBitmapDragSource& Picture() const
    {
        for (wxWindow* child : Label().GetParent()->GetChildren())
            if (StaticBitmapDragSource* picture = dynamic_cast<StaticBitmapDragSource*>(child))
                return *picture;
        throw std::runtime_error("the main window has no die picture");
    }

    bool IsEnabled(int id) const
    {
        wxWindow* control = window->FindWindow(id);
        if (!control)
            throw std::runtime_error("the main window has no control " + std::to_string(id));
        return control->IsEnabled();
    }
    bool IsMenuEnabled(int id) const { return window->GetMenuBar()->IsEnabled(id); }

    std::vector<wxString> Lines() const
    {
        std::vector<wxString> lines;
        for (size_t i = 0; i < Results().GetCount(); ++i)
            lines.push_back(Results().GetLine(i));
        return lines;
    }
    wxString Sum() const { return Text(DicerWindow::ID_SUM).GetValue(); }
    wxString Selected() const { return Text(DicerWindow::ID_RESULT_TEXT).GetValue(); }

    std::vector<wxString> SavedEntries() const
    {
        std::vector<wxString> entries;
        for (long i = 0; i < Saved().GetItemCount(); ++i)
            entries.push_back(Saved().GetItemText(i));
        return entries;
    }

    void SetDice(int count) const
    {
        Dice().SetValue(count);
        wxSpinEvent event(wxEVT_SPINCTRL, DicerWindow::ID_DICE);
        event.SetPosition(count);
        Send(Dice(), event);
    }
    // SetValue raises the text-changed event itself, as typing does.
    void SetText(int id, const wxString& value) const { Text(id).SetValue(value); }
    void SetCheck(int id, bool checked) const
    {
        Check(id).SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetInt(checked ? 1 : 0);
        Send(Check(id), event);
    }
    void ChooseRadio(int id) const
    {
        Radio(id).SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetInt(1);
        Send(Radio(id), event);
    }
    void ChooseType(const wxString& name) const
    {
        if (!Types().SetStringSelection(name))
            throw std::runtime_error("no dice type " + std::string(name.utf8_str()));
        ChooseInList(Types());
    }
    void ChooseSaved(int index) const
    {
        Saved().SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, DicerWindow::ID_SAVED_ROLLS);
        event.SetInt(index);
        event.SetString(Saved().GetItemText(index));
        event.SetExtraLong(1); // a selection, not a deselection
        Send(Saved(), event);
    }
    // A menu command, as its accelerator or the menu itself sends it.
    void Command(int id) const
    {
        wxCommandEvent event(wxEVT_MENU, id);
        Send(*window, event);
    }
    void Roll() const { Command(DicerWindow::ID_ROLL); }

private:
    static void Send(wxWindow& control, wxEvent& event)
    {
        event.SetEventObject(&control);
        control.ProcessWindowEvent(event);
    }
    static void ChooseInList(wxListBox& list)
    {
        wxCommandEvent event(wxEVT_LISTBOX, list.GetId());
        event.SetInt(list.GetSelection());
        event.SetString(list.GetStringSelection());
        event.SetExtraLong(1); // a selection, not a deselection
        Send(list, event);
    }

    DicerWindow* window;
};
