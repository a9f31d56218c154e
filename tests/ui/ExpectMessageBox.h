#pragma once

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/window.h>

// A message box with this caption and text, answered with OK. Sets *shown
// when it comes, so a test can wait for a box raised by a real click.
// By default it is an error box; a question gives its style (its buttons
// and icon, all of which the box must have) and the button that answers it.
class ExpectMessageBox : public wxExpectModalBase<wxMessageDialog, ExpectMessageBox>
{
public:
    ExpectMessageBox(wxWindow* parent, const wxString& caption, const wxString& message, bool* shown = nullptr)
        : parent(parent), caption(caption), message(message), shown(shown)
    {
    }
    ExpectMessageBox(wxWindow* parent, const wxString& caption, const wxString& message, long style, int answer,
                     bool* shown = nullptr)
        : parent(parent), caption(caption), message(message), shown(shown), style(style), answer(answer)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetParent(), parent);
        EXPECT_EQ(dialog->GetCaption(), caption);
        EXPECT_EQ(dialog->GetMessage(), message);
        EXPECT_EQ(dialog->GetMessageDialogStyle() & style, style);
        if (shown)
            *shown = true;
        return answer;
    }

private:
    wxWindow* parent;
    wxString caption;
    wxString message;
    bool* shown;
    long style = wxICON_ERROR;
    int answer = wxID_OK;
};

// A message box with this caption and text, whichever window it belongs to:
// during start-up the test does not know the main window yet.
class ExpectMessageAnywhere : public wxExpectModalBase<wxMessageDialog, ExpectMessageAnywhere>
{
public:
    ExpectMessageAnywhere(const wxString& caption, const wxString& message, bool* shown = nullptr)
        : caption(caption), message(message), shown(shown)
    {
    }

protected:
    int OnInvoked(wxMessageDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetCaption(), caption);
        EXPECT_EQ(dialog->GetMessage(), message);
        if (shown)
            *shown = true;
        return wxID_OK;
    }

private:
    wxString caption;
    wxString message;
    bool* shown;
};
